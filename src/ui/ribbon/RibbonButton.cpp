#include "RibbonButton.h"

#include "RibbonColors.h"
#include "RibbonCommand.h"
#include "RibbonMetrics.h"
#include "RibbonPaint.h"
#include "RibbonText.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>

using namespace RibbonMetrics;

RibbonButton::RibbonButton(RibbonCommand* command, RibbonButtonStyle style,
                           const RibbonColors& colors, QWidget* parent)
    : QAbstractButton(parent)
    , m_command(command)
    , m_style(style)
    , m_colors(colors)
{
    // Ribbon buttons never take the focus away from the window's content.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, &RibbonButton::activate);
    connect(command, &QAction::changed, this, &RibbonButton::syncWithCommand);
    syncWithCommand();
}

void RibbonButton::setButtonStyle(RibbonButtonStyle style)
{
    if (m_style == style)
        return;
    m_style = style;
    updateGeometry();
    update();
}

void RibbonButton::syncWithCommand()
{
    if (!m_command)
        return;
    setEnabled(m_command->isEnabled());
    const bool captionChanged = m_caption != m_command->text();
    const bool layoutChanged = captionChanged || m_visibleInCommand != m_command->isVisible();
    if (captionChanged)
        m_sizeForStyle = {};
    m_caption = m_command->text();
    m_visibleInCommand = m_command->isVisible();
    setText(RibbonText::plain(m_caption));
    setAccessibleName(RibbonText::plain(m_caption));
    setAccessibleDescription(m_command->accessibleDescription());
    // Mirrored so that assistive tools read a toggle as pressed or not.
    setCheckable(m_command->isCheckable());
    setChecked(m_command->isChecked());
    update();
    if (layoutChanged)
        emit geometryChanged();
}

void RibbonButton::activate()
{
    if (!m_command || !m_command->isEnabled())
        return;
    QPointer<RibbonCommand> command = m_command;
    // A button on a pop-up (the minimised ribbon's panel) closes it first, so a command that
    // opens a dialog does not open it under a grabbing pop-up.
    if (window()->windowType() == Qt::Popup)
        window()->hide();
    if (command)
        command->trigger();
}

QSize RibbonButton::sizeForStyle(RibbonButtonStyle style) const
{
    QSize& size = m_sizeForStyle.at(std::size_t(style));
    if (size.isValid())
        return size;
    const QFontMetrics fm(font());
    const int row = rowHeight(fm);
    switch (style) {
    case RibbonButtonStyle::Large: {
        int textWidth = 0;
        for (const QString& line : RibbonText::largeButtonLines(m_caption, fm))
            textWidth = std::max(textWidth, RibbonText::width(line, fm));
        size = {std::max(LargeButtonMinWidth, textWidth + 2 * LargeButtonPadding),
                contentHeight(fm)};
        break;
    }
    case RibbonButtonStyle::Small:
        size = {SmallButtonPadding + SmallIconSize + SmallButtonTextGap +
                    RibbonText::width(m_caption, fm) + 2 * SmallButtonPadding,
                row};
        break;
    case RibbonButtonStyle::IconOnly:
        size = {row, row};
        break;
    }
    return size;
}

QRect RibbonButton::captionRect() const
{
    const QFontMetrics fm(font());
    switch (m_style) {
    case RibbonButtonStyle::Large: {
        const QStringList lines = RibbonText::largeButtonLines(m_caption, fm);
        int textWidth = 0;
        for (const QString& line : lines)
            textWidth = std::max(textWidth, RibbonText::width(line, fm));
        return QRect((width() - textWidth) / 2, largeCaptionTop(), textWidth,
                     int(lines.size()) * fm.lineSpacing());
    }
    case RibbonButtonStyle::Small: {
        const int left = SmallButtonPadding + SmallIconSize + SmallButtonTextGap;
        return QRect(left, (height() - fm.height()) / 2,
                     std::min(RibbonText::width(m_caption, fm), width() - left), fm.height());
    }
    case RibbonButtonStyle::IconOnly:
        break;
    }
    return {};
}

int RibbonButton::largeCaptionTop() const
{
    return LargeIconTop + LargeIconSize + 2; // three pixels under the picture
}

QPoint RibbonButton::keyTipPoint() const
{
    switch (m_style) {
    case RibbonButtonStyle::Large:
        // Hanging from the bottom edge, below the caption, as desktop ribbons place it.
        return {width() / 2, std::max(captionRect().bottom() + 1, height() - 3)};
    case RibbonButtonStyle::Small:
        // Over the picture, its right edge just short of the caption.
        return {captionRect().left() - 2, height() / 2};
    case RibbonButtonStyle::IconOnly:
        break;
    }
    return rect().center();
}

Qt::Alignment RibbonButton::keyTipAlignment() const
{
    switch (m_style) {
    case RibbonButtonStyle::Large:
        return Qt::AlignTop | Qt::AlignHCenter;
    case RibbonButtonStyle::Small:
        return Qt::AlignRight | Qt::AlignVCenter;
    case RibbonButtonStyle::IconOnly:
        break;
    }
    return Qt::AlignCenter;
}

bool RibbonButton::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const QString tip = m_command ? m_command->toolTipText() : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this, rect());
        }
        return true;
    }
    if (e->type() == QEvent::FontChange) {
        m_sizeForStyle = {};
        emit geometryChanged();
    }
    return QAbstractButton::event(e);
}

void RibbonButton::contextMenuEvent(QContextMenuEvent* e)
{
    if (!m_command) {
        e->ignore();
        return;
    }
    emit contextMenuRequested(m_command, e->globalPos());
}

void RibbonButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const RibbonColors& colors = m_colors;
    const bool checked = m_command && m_command->isChecked();
    const bool hover = underMouse();
    RibbonPaint::buttonBackground(p, rect(), colors,
                                  RibbonPaint::buttonState(isEnabled(), hover, isDown(), checked));

    const QIcon icon = m_command ? m_command->icon() : QIcon();
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    p.setPen(isEnabled() ? colors.buttonText : colors.disabledText);
    p.setFont(font());
    const QFontMetrics fm(font());

    switch (m_style) {
    case RibbonButtonStyle::Large: {
        const QRect iconRect((width() - LargeIconSize) / 2, LargeIconTop, LargeIconSize,
                             LargeIconSize);
        icon.paint(&p, iconRect, Qt::AlignCenter, mode);
        int y = largeCaptionTop();
        for (const QString& line : RibbonText::largeButtonLines(m_caption, fm)) {
            p.drawText(QRect(0, y, width(), fm.lineSpacing()),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextHideMnemonic | Qt::TextDontClip,
                       line);
            y += fm.lineSpacing();
        }
        break;
    }
    case RibbonButtonStyle::Small: {
        const QRect iconRect(SmallButtonPadding, (height() - SmallIconSize) / 2, SmallIconSize,
                             SmallIconSize);
        icon.paint(&p, iconRect, Qt::AlignCenter, mode);
        const QRect textRect(captionRect().left(), 0, width() - captionRect().left(), height());
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, m_caption);
        break;
    }
    case RibbonButtonStyle::IconOnly: {
        const QRect iconRect((width() - SmallIconSize) / 2, (height() - SmallIconSize) / 2,
                             SmallIconSize, SmallIconSize);
        icon.paint(&p, iconRect, Qt::AlignCenter, mode);
        break;
    }
    }
}
