#pragma once

#include <QHeaderView>

class GridFilterProxy;

// A header whose sections each carry a filter drop-down button at their right
// end; a click elsewhere on a section sorts, as usual.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    GridHeader(GridFilterProxy* proxy, QWidget* parent = nullptr);

    // The drop-down button's rectangle within a section (tests click it).
    QRect filterButtonRect(int logicalIndex) const;
    // Builds the drop-down for a column: "(All)" then each distinct value.
    QMenu* filterMenu(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool hasFilterButton(int logicalIndex) const;

    GridFilterProxy* m_proxy;
    int m_pressedButton = -1;
};
