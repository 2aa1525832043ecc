#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

class QPainter;
struct RibbonColors;

// Drawing shared by every ribbon button, so hover, down and pressed look alike everywhere.
namespace RibbonPaint {

enum class ButtonState
{
    Normal,
    Hover,
    Down,
    DownHover,
    Pressed
};

ButtonState buttonState(bool enabled, bool hover, bool pressed, bool checked);
QLinearGradient vertical(const QRectF& rect, const QColor& top, const QColor& bottom);
// A rounded, gradient-filled frame for the state; a normal button draws nothing.
void buttonBackground(QPainter& p, const QRectF& rect, const RibbonColors& colors,
                      ButtonState state);

} // namespace RibbonPaint
