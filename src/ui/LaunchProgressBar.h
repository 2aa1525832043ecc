#pragma once

#include <QWidget>

class QTimer;

// The launch's progress bar: shows its own text instead of a percentage, and
// draws the part above the overload value as a zone shading into magenta, with a
// thin peak mark. The background stays transparent over the status bar. It is the
// animated kind: while it shows progress, a light band sweeps along the filled part.
class LaunchProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit LaunchProgressBar(QWidget* parent = nullptr);

    int position() const { return m_position; }
    void setPosition(int position);
    QString text() const { return m_text; }
    void setText(const QString& text);
    int peakValue() const { return m_peak; }

    // True while the band sweeps: the bar is shown and holds some progress.
    bool isAnimating() const;
    // Where the band is, in pixels from the bar's left edge.
    int sweepOffset() const { return m_sweep; }

    static constexpr int Minimum = 0;
    static constexpr int Maximum = 100;
    static constexpr int OverloadValue = 80;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateAnimation();
    void step();

    QTimer* m_animation = nullptr;
    int m_sweep = 0;
    int m_position = 0;
    int m_peak = 0;
    QString m_text;
};
