#include "LaunchProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {
const QColor BarColor(40, 211, 0);
const QColor OverloadBegin(255, 128, 128);
const QColor OverloadEnd(255, 0, 255);
const QColor PeakColor(Qt::red);
const QColor TextColor(Qt::blue);
constexpr int PeakWidth = 2;
// The sweeping band: its width, its step and the time between steps.
constexpr int SweepWidth = 48;
constexpr int SweepStep = 6;
constexpr int SweepIntervalMs = 40;
} // namespace

LaunchProgressBar::LaunchProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Progres lansare"));
    m_animation = new QTimer(this);
    m_animation->setInterval(SweepIntervalMs);
    connect(m_animation, &QTimer::timeout, this, &LaunchProgressBar::step);
}

bool LaunchProgressBar::isAnimating() const
{
    return m_animation->isActive();
}

void LaunchProgressBar::updateAnimation()
{
    const bool wanted = isVisible() && m_position > Minimum;
    if (wanted && !m_animation->isActive()) {
        m_sweep = -SweepWidth;
        m_animation->start();
    } else if (!wanted && m_animation->isActive()) {
        m_animation->stop();
    }
}

void LaunchProgressBar::step()
{
    // The band runs from before the left edge to past the end of the filled part, then again.
    const int filledEnd = width() * (m_position - Minimum) / (Maximum - Minimum);
    m_sweep += SweepStep;
    if (m_sweep > filledEnd)
        m_sweep = -SweepWidth;
    update();
}

void LaunchProgressBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateAnimation();
}

void LaunchProgressBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateAnimation();
}

void LaunchProgressBar::setPosition(int position)
{
    position = std::clamp(position, Minimum, Maximum);
    if (position == m_position)
        return;
    m_position = position;
    updateAnimation();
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
        if (isAnimating()) {
            // A white sheen, clear at its edges, over the filled part only.
            const QRectF band(inner.left() + m_sweep, inner.top(), SweepWidth, inner.height());
            QLinearGradient sheen(band.left(), 0, band.right(), 0);
            sheen.setColorAt(0, QColor(255, 255, 255, 0));
            sheen.setColorAt(0.5, QColor(255, 255, 255, 150));
            sheen.setColorAt(1, QColor(255, 255, 255, 0));
            painter.fillRect(band.intersected(QRectF(inner.left(), inner.top(), end - inner.left(),
                                                     inner.height())),
                             sheen);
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
