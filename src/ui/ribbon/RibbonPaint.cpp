/*
 * Turns a button's flags into one of five looks and paints that look, so every ribbon button
 * shares the same frames. buttonState settles which flag wins; buttonBackground takes three
 * colours from RibbonColors for the state and draws a gradient frame with a lighter inner line.
 */
#include "RibbonPaint.h"

#include "RibbonColors.h"
#include "RibbonMetrics.h"

#include <QPainter>

namespace RibbonPaint {

// Precedence: a disabled button ignores hover and press and only shows whether it is checked;
// otherwise pressed beats checked. Example: enabled, hovered, not pressed, checked gives
// DownHover.
ButtonState buttonState(bool enabled, bool hover, bool pressed, bool checked)
{
    if (!enabled)
        return checked ? ButtonState::Down : ButtonState::Normal;
    if (pressed)
        return ButtonState::Pressed;
    if (checked)
        return hover ? ButtonState::DownHover : ButtonState::Down;
    return hover ? ButtonState::Hover : ButtonState::Normal;
}

QLinearGradient vertical(const QRectF& rect, const QColor& top, const QColor& bottom)
{
    // The gradient runs from the rect's top edge to its bottom edge, so it stretches with the
    // rect's height.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

void buttonBackground(QPainter& p, const QRectF& rect, const RibbonColors& c, ButtonState state)
{
    QColor top, bottom, border;
    switch (state) {
    case ButtonState::Normal:
        // Returns before save(), so a normal button leaves the painter untouched.
        return;
    case ButtonState::Hover:
        top = c.hoverTop, bottom = c.hoverBottom, border = c.hoverBorder;
        break;
    case ButtonState::Down:
        top = c.downTop, bottom = c.downBottom, border = c.downBorder;
        break;
    case ButtonState::DownHover:
        top = c.downTop.lighter(104), bottom = c.pressedBottom, border = c.downBorder;
        break;
    case ButtonState::Pressed:
        top = c.pressedTop, bottom = c.pressedBottom, border = c.pressedBorder;
        break;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel antialiased pen on pixel centres, keeping the frame
    // sharp and inside the rect.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(border);
    p.setBrush(vertical(r, top, bottom));
    p.drawRoundedRect(r, RibbonMetrics::CornerRadius, RibbonMetrics::CornerRadius);
    // A light inner line gives the frame its slight relief.
    p.setPen(QColor(255, 255, 255, state == ButtonState::Pressed ? 40 : 110));
    p.setBrush(Qt::NoBrush);
    // Inset one pixel with a radius one smaller, so the inner line follows the outer curve.
    p.drawRoundedRect(r.adjusted(1, 1, -1, -1), RibbonMetrics::CornerRadius - 1,
                      RibbonMetrics::CornerRadius - 1);
    p.restore();
}

} // namespace RibbonPaint
