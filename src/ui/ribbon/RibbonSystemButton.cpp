/*
 * One button class that paints three different glyphs chosen by its Glyph value: a help badge, a
 * close cross and the toolbar's arrow. Each glyph takes its size from RibbonMetrics, its tooltip
 * from m_tip through event(), and its hover look from underMouse(), which the hover attribute
 * keeps repainting.
 */
#include "RibbonSystemButton.h"

#include "RibbonColors.h"
#include "RibbonMetrics.h"
#include "RibbonPaint.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

using namespace RibbonMetrics;

RibbonSystemButton::RibbonSystemButton(Glyph glyph, const RibbonColors& colors, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_colors(colors)
{
    // Clicking never moves keyboard focus onto it.
    setFocusPolicy(Qt::NoFocus);
    // Hover events make Qt repaint the button on enter and leave, so the hover look updates.
    setAttribute(Qt::WA_Hover);
}

QSize RibbonSystemButton::sizeHint() const
{
    switch (m_glyph) {
    case Glyph::Help:
        return {HelpButtonSize, HelpButtonSize};
    case Glyph::Close:
        // Six pixels shorter than the narrowest caption strip: 30 by 20.
        return {CloseButtonWidth, MinCaptionStripHeight - 6};
    case Glyph::Customize:
        return {CustomizeButtonWidth, ToolbarButtonSize};
    }
    // Reached only for a value outside the enum; it gives an invalid size.
    return {};
}

bool RibbonSystemButton::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        // An empty tip hides any tip already shown; returning true keeps the base class from
        // showing the widget's own toolTip().
        if (m_tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            // Passing rect() keeps the tip up while the pointer stays inside the button.
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), m_tip, this, rect());
        }
        return true;
    }
    return QAbstractButton::event(e);
}

void RibbonSystemButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const RibbonColors& c = m_colors;
    // A disabled button is never drawn as hovered.
    const bool hover = underMouse() && isEnabled();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPointF mid = r.center();

    switch (m_glyph) {
    case Glyph::Help: {
        // A round blue badge with a white question mark, as help buttons commonly are.
        const qreal d = std::min(r.width(), r.height()) - 2;
        const QRectF circle(mid.x() - d / 2, mid.y() - d / 2, d, d);
        QColor light = QColor(0x6F, 0xA8, 0xE8), dark = QColor(0x1D, 0x5C, 0xB5);
        // Pressed darkens both stops and wins over hover, which lightens them.
        if (isDown())
            light = light.darker(115), dark = dark.darker(115);
        else if (hover)
            light = light.lighter(112), dark = dark.lighter(112);
        p.setPen(dark.darker(130));
        p.setBrush(RibbonPaint::vertical(circle, light, dark));
        p.drawEllipse(circle);
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(int(d * 0.7));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::Close: {
        // The close button has no background until hovered or pressed; pressed is darker.
        if (hover || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(isDown() ? c.closeHover.darker(120) : c.closeHover);
            p.drawRoundedRect(r, 2, 2);
        }
        // Half the arm length: the cross spans 9 pixels each way around the centre.
        const qreal s = 4.5;
        p.setPen(QPen(hover || isDown() ? QColor(Qt::white) : c.captionText, 1.6));
        p.drawLine(QPointF(mid.x() - s, mid.y() - s), QPointF(mid.x() + s, mid.y() + s));
        p.drawLine(QPointF(mid.x() + s, mid.y() - s), QPointF(mid.x() - s, mid.y() + s));
        break;
    }
    case Glyph::Customize: {
        // checked is always false, so this glyph never takes the Down or DownHover look.
        RibbonPaint::buttonBackground(
            p, rect(), c, RibbonPaint::buttonState(isEnabled(), hover, isDown(), false));
        p.setPen(QPen(c.captionText, 1));
        // A short bar above a downward triangle, both placed relative to the centre.
        p.drawLine(QPointF(mid.x() - 3, mid.y() - 4), QPointF(mid.x() + 3, mid.y() - 4));
        QPainterPath arrow;
        arrow.moveTo(mid.x() - 3.5, mid.y() - 1);
        arrow.lineTo(mid.x() + 3.5, mid.y() - 1);
        arrow.lineTo(mid.x(), mid.y() + 3);
        arrow.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c.captionText);
        p.drawPath(arrow);
        break;
    }
    }
}
