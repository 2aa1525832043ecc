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
    // Puts the badge at a point of the parent, kept inside the parent. The alignment says
    // which part of the badge meets the point: Qt::AlignCenter centres the badge on it,
    // Qt::AlignTop | Qt::AlignHCenter hangs the badge below it, Qt::AlignRight |
    // Qt::AlignVCenter puts the badge to its left.
    void placeAt(const QPoint& point, Qt::Alignment alignment = Qt::AlignCenter);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    bool m_enabled;
    const RibbonColors& m_colors;
};
