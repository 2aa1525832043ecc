/*
 * Keeps one icon-only RibbonButton per command in m_buttons, in the order added, lays them out
 * left to right at a fixed size and ends the row with the customize arrow. Every change to the
 * list or to a button's geometry reruns placeButtons and emits sizeChanged, so the owner can read
 * sizeHint again and re-place the bar. Right-clicks on the bar or its buttons and clicks on the
 * arrow all end in contextMenuRequested.
 */
#include "RibbonQuickAccessToolbar.h"

#include "RibbonButton.h"
#include "RibbonCommand.h"
#include "RibbonMetrics.h"
#include "RibbonSystemButton.h"

#include <QContextMenuEvent>
#include <QMenu>

using namespace RibbonMetrics;

RibbonQuickAccessToolbar::RibbonQuickAccessToolbar(const RibbonColors& colors, QWidget* parent)
    : QWidget(parent)
    , m_colors(colors)
    , m_customize(new RibbonSystemButton(RibbonSystemButton::Glyph::Customize, colors, this))
{
    m_customize->setObjectName(QStringLiteral("ribbonQuickAccessToolbarMenu"));
    setAccessibleName(tr("Quick Access Toolbar"));
    m_customize->setAccessibleName(tr("Customize Quick Access Toolbar"));
    // The arrow asks for the menu with no command, anchored at the arrow's bottom-left corner so
    // the menu opens just below it.
    connect(m_customize, &QAbstractButton::clicked, this, [this] {
        emit contextMenuRequested(nullptr,
                                  m_customize->mapToGlobal(QPoint(0, m_customize->height())));
    });
    placeButtons();
}

void RibbonQuickAccessToolbar::addCommand(RibbonCommand* command)
{
    // Null commands and duplicates are ignored, so each command has at most one button; buttonFor
    // and removeCommand rely on that.
    if (!command || contains(command))
        return;
    auto* button = new RibbonButton(command, RibbonButtonStyle::IconOnly, m_colors, this);
    connect(button, &RibbonButton::contextMenuRequested, this,
            &RibbonQuickAccessToolbar::contextMenuRequested);
    button->setObjectName(command->objectName());
    // Whatever changes a button's geometry, the row is laid out again and the owner told that the
    // bar's width may differ.
    connect(button, &RibbonButton::geometryChanged, this, [this] {
        placeButtons();
        emit sizeChanged();
    });
    // A command that goes away takes its button with it.
    connect(command, &QObject::destroyed, button, [this, button] {
        m_buttons.removeOne(button);
        button->deleteLater();
        placeButtons();
        emit sizeChanged();
    });
    m_buttons.append(button);
    button->show();
    placeButtons();
    emit sizeChanged();
}

void RibbonQuickAccessToolbar::removeCommand(RibbonCommand* command)
{
    RibbonButton* button = buttonFor(command);
    if (!button)
        return;
    // Taken out of the list at once, so placeButtons, sizeHint and commands() stop counting it
    // while the hidden widget waits for deletion.
    m_buttons.removeOne(button);
    // Deferred: the request may come from the button's own context menu.
    button->hide();
    button->deleteLater();
    placeButtons();
    emit sizeChanged();
}

bool RibbonQuickAccessToolbar::contains(const RibbonCommand* command) const
{
    return buttonFor(command) != nullptr;
}

QList<RibbonCommand*> RibbonQuickAccessToolbar::commands() const
{
    QList<RibbonCommand*> list;
    for (const RibbonButton* button : m_buttons)
        list.append(button->command());
    return list;
}

RibbonButton* RibbonQuickAccessToolbar::buttonFor(const RibbonCommand* command) const
{
    for (RibbonButton* button : m_buttons) {
        // A null command matches nothing, so it never finds a button.
        if (command && button->command() == command)
            return button;
    }
    return nullptr;
}

QSize RibbonQuickAccessToolbar::sizeHint() const
{
    // Only visible commands take a slot. Example: three commands, one hidden: 2 * 22 + 2 + 13 = 59
    // wide, 22 high.
    int w = 0;
    for (const RibbonButton* button : m_buttons) {
        if (button->command() && button->command()->isVisible())
            w += ToolbarButtonSize;
    }
    return {w + 2 + CustomizeButtonWidth, ToolbarButtonSize};
}

void RibbonQuickAccessToolbar::placeButtons()
{
    int x = 0;
    // Centres the row vertically: a height of 24 gives y = 1.
    const int y = (height() - ToolbarButtonSize) / 2;
    for (RibbonButton* button : std::as_const(m_buttons)) {
        // A button whose command is gone or hidden is hidden and takes no slot, in step with
        // sizeHint.
        const bool shown = button->command() && button->command()->isVisible();
        button->setVisible(shown);
        if (!shown)
            continue;
        button->setGeometry(x, y, ToolbarButtonSize, ToolbarButtonSize);
        x += ToolbarButtonSize;
    }
    // The arrow follows a two-pixel gap, the same 2 that sizeHint adds.
    m_customize->setGeometry(x + 2, y, CustomizeButtonWidth, ToolbarButtonSize);
}

void RibbonQuickAccessToolbar::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

void RibbonQuickAccessToolbar::contextMenuEvent(QContextMenuEvent* e)
{
    // Only presses on the bar itself arrive here; the buttons send their own requests with their
    // command.
    emit contextMenuRequested(nullptr, e->globalPos());
}
