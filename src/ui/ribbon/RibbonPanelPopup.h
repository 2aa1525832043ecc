#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

struct RibbonColors;
class RibbonTab;

// While the ribbon is minimised, a click on a tab shows that tab's groups in this pop-up
// below the tab row. The tab is lent to the pop-up and handed back when it closes.
class RibbonPanelPopup : public QWidget
{
    Q_OBJECT

public:
    RibbonPanelPopup(const RibbonColors& colors, QWidget* parent);

    void showTab(RibbonTab* tab, const QRect& globalGeometry);
    RibbonTab* tab() const { return m_tab; }
    // Asked about each press outside the pop-up, which closes it: answering true takes the
    // press, so that it is not replayed to the widget under it.
    void setOutsidePressFilter(std::function<bool(const QPoint& globalPos)> filter);

Q_SIGNALS:
    // The pop-up closed; the tab is to be taken back.
    void closed(RibbonTab* tab);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    const RibbonColors& m_colors;
    QPointer<RibbonTab> m_tab;
    std::function<bool(const QPoint&)> m_outsidePressFilter;
};
