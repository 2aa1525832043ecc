#include "RibbonMenuItem.h"

#include "RibbonColors.h"
#include "RibbonCommand.h"
#include "RibbonMetrics.h"
#include "RibbonPaint.h"
#include "RibbonText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

using namespace RibbonMetrics;

RibbonMenuItem::RibbonMenuItem(RibbonCommand* command, Kind kind, const RibbonColors& colors,
                               QWidget* parent)
    : QAbstractButton(parent)
    , m_command(command)
    , m_kind(kind)
    , m_colors(colors)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    connect(command, &QAction::changed, this, &RibbonMenuItem::syncWithCommand);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_command && m_command->isEnabled())
            emit activated(m_command);
    });
    syncWithCommand();
}

void RibbonMenuItem::syncWithCommand()
{
    if (!m_command)
        return;
    setEnabled(m_command->isEnabled());
    setVisible(m_command->isVisible());
    setText(RibbonText::plain(m_command->text()));
    setAccessibleName(RibbonText::plain(m_command->text()));
    setAccessibleDescription(m_command->accessibleDescription());
    updateGeometry();
    update();
}

QSize RibbonMenuItem::sizeHint() const
{
    const QFontMetrics fm(font());
    const QString caption = m_command ? m_command->text() : QString();
    if (m_kind == Kind::Large) {
        // Wide enough for the whole caption: a menu entry is never cut.
        const int captionWidth =
            8 + LargeIconSize + MenuItemIconGap + RibbonText::width(caption, fm) + 12;
        return {std::max(MenuLeftColumnWidth, captionWidth),
                std::max(LargeIconSize + 8, fm.height() + 8)};
    }
    return {SmallButtonPadding + SmallIconSize + SmallButtonTextGap +
                RibbonText::width(caption, fm) + 4 * SmallButtonPadding,
            MinRowHeight};
}

void RibbonMenuItem::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

bool RibbonMenuItem::event(QEvent* e)
{
    if (e->type() == QEvent::Enter)
        emit hovered(this);
    if (e->type() == QEvent::ToolTip) {
        const QString tip = m_command ? m_command->toolTipText() : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), tip, this, rect());
        }
        return true;
    }
    return QAbstractButton::event(e);
}

void RibbonMenuItem::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const RibbonColors& c = m_colors;
    const bool hover = (underMouse() || m_highlighted) && isEnabled();
    const QIcon icon = m_command ? m_command->icon() : QIcon();
    const QString caption = m_command ? m_command->text() : QString();
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QColor text = isEnabled() ? c.buttonText : c.disabledText;

    if (m_kind == Kind::Large) {
        RibbonPaint::buttonBackground(
            p, rect(), c, RibbonPaint::buttonState(isEnabled(), hover, isDown(), false));
        const QRect iconRect(4, (height() - LargeIconSize) / 2, LargeIconSize, LargeIconSize);
        icon.paint(&p, iconRect, Qt::AlignCenter, mode);
        p.setPen(isEnabled() ? c.menuLeftText : c.disabledText);
        p.drawText(rect().adjusted(iconRect.right() + MenuItemIconGap, 0, -4, 0),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, caption);
        return;
    }

    // A footer button keeps a frame even when the pointer is elsewhere.
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (hover || isDown()) {
        RibbonPaint::buttonBackground(
            p, rect(), c, RibbonPaint::buttonState(isEnabled(), hover, isDown(), false));
    } else {
        p.setPen(c.menuBorder);
        p.setBrush(RibbonPaint::vertical(r, c.groupTop, c.groupBottom));
        p.drawRoundedRect(r, CornerRadius, CornerRadius);
    }
    const QRect iconRect(2 * SmallButtonPadding, (height() - SmallIconSize) / 2, SmallIconSize,
                         SmallIconSize);
    icon.paint(&p, iconRect, Qt::AlignCenter, mode);
    p.setPen(text);
    p.drawText(rect().adjusted(iconRect.right() + SmallButtonTextGap, 0, -SmallButtonPadding, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic, caption);
}
