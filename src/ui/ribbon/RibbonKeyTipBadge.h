#pragma once

#include <QWidget>

struct RibbonColors;

// The small label that shows a key tip over a tab or a button.
class RibbonKeyTipBadge : public QWidget
{
    Q_OBJECT

public:
    RibbonKeyTipBadge(const QString& text, bool enabled, const RibbonColors& colors,
                      QWidget* parent);

    QString text() const { return m_text; }
    QSize sizeHint() const override;
    // Puts the badge's centre at a point of the parent, kept inside the parent.
    void placeAt(const QPoint& centre);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    bool m_enabled;
    const RibbonColors& m_colors;
};
