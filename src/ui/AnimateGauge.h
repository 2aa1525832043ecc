#pragma once

#include <QString>
#include <QWidget>

class QSequentialAnimationGroup;

// An activity bar: once started, a highlight sweeps across it, rests for a
// second, and sweeps again until the program ends; its text stays centred over it.
class AnimateGauge : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString progressText READ progressText WRITE setProgressText)
public:
    static constexpr int SweepMs = 1500;
    static constexpr int PauseMs = 1000;

    explicit AnimateGauge(QWidget* parent = nullptr);

    QString progressText() const;
    void setProgressText(const QString& text);

    void startAnimation();
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSequentialAnimationGroup* m_animation = nullptr;
    // Where the highlight is along the bar, 0 to 1; below 0 while resting.
    qreal m_position = -1;
    QString m_text;
};
