#include "LaunchProgressBar.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
const QColor BarColor(40, 211, 0);
const QColor OverloadBegin(255, 128, 128);
const QColor OverloadEnd(255, 0, 255);
const QColor PeakColor(Qt::red);
const QColor TextColor(Qt::blue);
constexpr int PeakWidth = 2;
} // namespace

LaunchProgressBar::LaunchProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Progres lansare"));
}

void LaunchProgressBar::setPosition(int position)
{
    position = std::clamp(position, Minimum, Maximum);
    if (position == m_position)
        return;
    m_position = position;
    update();
}

void LaunchProgressBar::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleDescription(text);
    update();
}

void LaunchProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);

    const QRectF inner = frame.adjusted(1.5, 1.5, -1.5, -1.5);
    const auto xOf = [&](int value) {
        return inner.left() + inner.width() * (value - Minimum) / double(Maximum - Minimum);
    };

    if (m_position > Minimum) {
        const double end = xOf(m_position);
        const double overload = xOf(OverloadValue);
        painter.setPen(Qt::NoPen);
        painter.fillRect(QRectF(inner.left(), inner.top(), std::min(end, overload) - inner.left(),
                                inner.height()),
                         BarColor);
        if (m_position > OverloadValue) {
            QLinearGradient shade(overload, 0, xOf(Maximum), 0);
            shade.setColorAt(0, OverloadBegin);
            shade.setColorAt(1, OverloadEnd);
            painter.fillRect(QRectF(overload, inner.top(), end - overload, inner.height()), shade);
        }
    }

    const double peak = xOf(m_peak);
    painter.fillRect(
        QRectF(std::min(peak, inner.right() - PeakWidth), inner.top(), PeakWidth, inner.height()),
        PeakColor);

    if (!m_text.isEmpty()) {
        painter.setPen(TextColor);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }
}
