#pragma once

#include <QHeaderView>

class GridFilterProxy;

// A header whose sections each carry a filter drop-down button at their right
// end; a click elsewhere on a section sorts, as usual. The button of a column
// whose filter hides rows is drawn pressed, in the highlight colour, so that
// hidden links never look deleted.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    GridHeader(GridFilterProxy* proxy, QWidget* parent = nullptr);

    // The drop-down button's rectangle within the header, in viewport coordinates:
    // the place it is drawn and the place that answers a click. Empty for a column
    // without a filter.
    QRect filterButtonRect(int logicalIndex) const;
    // Builds the drop-down for a column: "(All)" then each distinct value.
    QMenu* filterMenu(int logicalIndex);
    // Widens each column that is too narrow for its caption, sort mark and button.
    void makeRoom();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool hasFilterButton(int logicalIndex) const;
    QRect buttonRectIn(const QRect& section) const;
    int buttonAt(const QPoint& position) const;
    void paintButton(QPainter* painter, const QRect& button, int logicalIndex) const;
    void setHotButton(int logicalIndex);

    GridFilterProxy* m_proxy;
    int m_pressedButton = -1;
    int m_hotButton = -1;
};
