#include "AnimateGauge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

AnimateGauge::AnimateGauge(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QSequentialAnimationGroup(this))
{
    auto* sweep = new QVariantAnimation(m_animation);
    sweep->setStartValue(0.0);
    sweep->setEndValue(1.0);
    sweep->setDuration(SweepMs);
    m_animation->addAnimation(sweep);
    m_animation->addPause(PauseMs);
    m_animation->setLoopCount(-1);

    connect(sweep, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_position = value.toReal();
        update();
    });
    connect(m_animation, &QSequentialAnimationGroup::currentAnimationChanged, this,
            [this, sweep](QAbstractAnimation* current) {
                if (current != sweep) {
                    m_position = -1;
                    update();
                }
            });
}

QString AnimateGauge::progressText() const
{
    return m_text;
}

void AnimateGauge::setProgressText(const QString& text)
{
    m_text = text;
    update();
}

void AnimateGauge::startAnimation()
{
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

bool AnimateGauge::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

QSize AnimateGauge::sizeHint() const
{
    return {210, 20};
}

void AnimateGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().base());

    if (m_position >= 0) {
        const int blockWidth = width() / 3;
        const int left = int(-blockWidth + m_position * (width() + blockWidth));
        QLinearGradient gradient(left, 0, left + blockWidth, 0);
        QColor edge = palette().highlight().color();
        edge.setAlpha(0);
        gradient.setColorAt(0, edge);
        gradient.setColorAt(0.5, palette().highlight().color());
        gradient.setColorAt(1, edge);
        painter.fillRect(QRect(left, 1, blockWidth, height() - 2).intersected(frame), gradient);
    }

    painter.setPen(palette().mid().color());
    painter.drawRect(frame);
    painter.setPen(palette().text().color());
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
