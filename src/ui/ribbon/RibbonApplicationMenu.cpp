#include "RibbonApplicationMenu.h"

#include "RibbonColors.h"
#include "RibbonCommand.h"
#include "RibbonMenuItem.h"
#include "RibbonMetrics.h"
#include "RibbonPaint.h"
#include "RibbonText.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

using namespace RibbonMetrics;

RibbonApplicationMenu::RibbonApplicationMenu(const RibbonColors& colors,
                                             QAbstractButton* applicationButton, QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_colors(colors)
    , m_applicationButton(applicationButton)
    , m_left(new QWidget(this))
    , m_right(new QWidget(this))
    , m_leftLayout(new QVBoxLayout(m_left))
    , m_footerLayout(new QHBoxLayout)
{
    // A pop-up is a window of its own; this lets it follow the ribbon's font.
    setAttribute(Qt::WA_WindowPropagation);
    setAccessibleName(tr("Application Menu"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(m_left);
    body->addWidget(m_right, 1);
    outer->addLayout(body, 1);
    outer->addLayout(m_footerLayout);
    m_footerLayout->setSpacing(6);
    m_footerLayout->addStretch(1);

    m_leftLayout->setContentsMargins(3, 3, 3, 3);
    m_leftLayout->setSpacing(1);
    m_leftLayout->addStretch(1);
    m_left->setMinimumWidth(MenuLeftColumnWidth + 6);
    m_right->setMinimumSize(MenuRightPaneWidth, 4 * (LargeIconSize + 8));
}

RibbonMenuItem* RibbonApplicationMenu::addItem(RibbonCommand* command, bool large)
{
    auto* item = new RibbonMenuItem(
        command, large ? RibbonMenuItem::Kind::Large : RibbonMenuItem::Kind::Footer, m_colors,
        large ? m_left : this);
    item->setObjectName(command->objectName());
    connect(item, &RibbonMenuItem::activated, this, &RibbonApplicationMenu::activate);
    connect(item, &RibbonMenuItem::hovered, this, &RibbonApplicationMenu::setCurrentItem);
    return item;
}

void RibbonApplicationMenu::addLargeItem(RibbonCommand* command)
{
    RibbonMenuItem* item = addItem(command, true);
    item->setMinimumWidth(item->sizeHint().width());
    m_leftLayout->insertWidget(m_leftLayout->count() - 1, item);
    m_largeItems.append(item);
}

void RibbonApplicationMenu::setRightPaneHeader(const QString& header)
{
    m_header = header;
    update();
}

void RibbonApplicationMenu::addFooterButton(RibbonCommand* command)
{
    RibbonMenuItem* item = addItem(command, false);
    m_footerLayout->addWidget(item);
    m_footerItems.append(item);
}

QList<RibbonCommand*> RibbonApplicationMenu::largeItems() const
{
    QList<RibbonCommand*> list;
    for (const RibbonMenuItem* item : m_largeItems)
        list.append(item->command());
    return list;
}

QList<RibbonCommand*> RibbonApplicationMenu::footerButtons() const
{
    QList<RibbonCommand*> list;
    for (const RibbonMenuItem* item : m_footerItems)
        list.append(item->command());
    return list;
}

QAbstractButton* RibbonApplicationMenu::itemFor(const RibbonCommand* command) const
{
    for (RibbonMenuItem* item : m_largeItems + m_footerItems) {
        if (item->command() == command)
            return item;
    }
    return nullptr;
}

RibbonCommand* RibbonApplicationMenu::currentCommand() const
{
    return m_current ? m_current->command() : nullptr;
}

QList<RibbonMenuItem*> RibbonApplicationMenu::reachableItems() const
{
    QList<RibbonMenuItem*> items;
    for (RibbonMenuItem* item : m_largeItems + m_footerItems) {
        if (!item->isHidden() && item->isEnabled())
            items.append(item);
    }
    return items;
}

void RibbonApplicationMenu::setCurrentItem(RibbonMenuItem* item)
{
    if (item == m_current)
        return;
    if (m_current)
        m_current->setHighlighted(false);
    m_current = item;
    if (!item)
        return;
    item->setHighlighted(true);
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void RibbonApplicationMenu::moveCurrent(int step)
{
    const QList<RibbonMenuItem*> items = reachableItems();
    if (items.isEmpty())
        return;
    const qsizetype at = items.indexOf(m_current);
    qsizetype next;
    if (at < 0)
        next = step > 0 ? 0 : items.size() - 1; // the first key reaches the first or last entry
    else
        next = (at + step + items.size()) % items.size();
    setCurrentItem(items.at(next));
}

void RibbonApplicationMenu::hideEvent(QHideEvent* e)
{
    // Each opening starts without a highlighted entry.
    setCurrentItem(nullptr);
    QWidget::hideEvent(e);
}

void RibbonApplicationMenu::popup(const QPoint& globalPos)
{
    adjustSize();
    QPoint pos = globalPos;
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        pos.setX(std::clamp(pos.x(), area.left(), std::max(area.left(), area.right() - width())));
        pos.setY(std::clamp(pos.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(pos);
    show();
}

void RibbonApplicationMenu::activate(RibbonCommand* command)
{
    QPointer<RibbonCommand> guard = command;
    hide();
    if (guard && guard->isEnabled())
        guard->trigger();
}

void RibbonApplicationMenu::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_Tab:
        moveCurrent(1);
        return;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_Backtab:
        moveCurrent(-1);
        return;
    case Qt::Key_Home:
        setCurrentItem(reachableItems().value(0));
        return;
    case Qt::Key_End:
        setCurrentItem(reachableItems().value(reachableItems().size() - 1));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_current && m_current->command())
            activate(m_current->command());
        return;
    default:
        break;
    }
    // An entry answers to its marked letter, or to its first letter when it has none.
    const QString typed = e->text().toUpper();
    if (typed.size() == 1 && typed.at(0).isLetterOrNumber()) {
        for (RibbonMenuItem* item : m_largeItems + m_footerItems) {
            RibbonCommand* command = item->command();
            if (!command || !item->isVisible() || !item->isEnabled())
                continue;
            QChar key = RibbonText::mnemonic(command->text());
            const QString plain = RibbonText::plain(command->text()).trimmed();
            if (key.isNull() && !plain.isEmpty())
                key = plain.at(0);
            if (key.toUpper() == typed.at(0)) {
                activate(command);
                return;
            }
        }
    }
    QWidget::keyPressEvent(e);
}

void RibbonApplicationMenu::mousePressEvent(QMouseEvent* e)
{
    // A click on the application button closes the menu; replaying it to the button (as
    // some platforms do) would open the menu again at once.
    QAbstractButton* button = m_applicationButton;
    const QPoint onButton = button->mapFromGlobal(e->globalPosition().toPoint());
    if (button->isVisible() && button->rect().contains(onButton))
        setAttribute(Qt::WA_NoMouseReplay);
    QWidget::mousePressEvent(e);
}

QRect RibbonApplicationMenu::rightPaneRect() const
{
    return m_right->geometry();
}

void RibbonApplicationMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const RibbonColors& c = m_colors;
    p.fillRect(rect(),
               RibbonPaint::vertical(rect(), c.menuBackground.lighter(104), c.menuBackground));
    p.setPen(c.menuBorder);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect left = m_left->geometry();
    p.fillRect(left, c.menuLeft);
    const QRect right = rightPaneRect();
    p.fillRect(right, c.menuPane);
    p.setPen(c.menuBorder);
    p.drawRect(left.united(right).adjusted(0, 0, -1, -1));
    p.drawLine(right.topLeft(), right.bottomLeft());

    if (!m_header.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        const QFontMetrics fm(bold);
        const QRect headerRect(right.left() + 8, right.top() + 6, right.width() - 16, fm.height());
        p.setPen(c.menuHeaderText);
        p.drawText(headerRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
                   fm.elidedText(m_header, Qt::ElideRight, headerRect.width()));
        p.setPen(c.separator);
        p.drawLine(headerRect.left(), headerRect.bottom() + 4, headerRect.right(),
                   headerRect.bottom() + 4);
    }
}
