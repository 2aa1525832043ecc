#pragma once

#include <QWidget>

// The launch's progress bar: shows its own text instead of a percentage, and
// draws the part above the overload value as a zone shading into magenta, with a
// thin peak mark. The background stays transparent over the status bar.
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

    static constexpr int Minimum = 0;
    static constexpr int Maximum = 100;
    static constexpr int OverloadValue = 80;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_position = 0;
    int m_peak = 0;
    QString m_text;
};
