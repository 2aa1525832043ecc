/*
 * A Qt::Popup window that borrows a RibbonTab: showTab reparents the tab into it and stretches it
 * over the whole pop-up, and hideEvent emits closed so the owner can take the tab back. An
 * optional filter decides whether the outside press that closes it is also consumed.
 */
#include "RibbonPanelPopup.h"

#include "RibbonColors.h"
#include "RibbonPaint.h"
#include "RibbonTab.h"

#include <QMouseEvent>
#include <QPainter>

RibbonPanelPopup::RibbonPanelPopup(const RibbonColors& colors, QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_colors(colors)
{
    setObjectName(QStringLiteral("ribbonPanelPopup"));
    // Lets this top-level window take font and palette from its parent, so the borrowed tab looks
    // as it does in the ribbon.
    setAttribute(Qt::WA_WindowPropagation);
}

void RibbonPanelPopup::showTab(RibbonTab* tab, const QRect& globalGeometry)
{
    m_tab = tab;
    // setParent leaves the tab hidden, so it is shown again explicitly.
    tab->setParent(this);
    setGeometry(globalGeometry);
    tab->setGeometry(rect());
    tab->show();
    show();
}

void RibbonPanelPopup::resizeEvent(QResizeEvent*)
{
    if (m_tab)
        m_tab->setGeometry(rect());
}

void RibbonPanelPopup::hideEvent(QHideEvent*)
{
    // The pointer is cleared before the signal, so tab() is null in the slot and a later hide
    // emits nothing for this tab.
    RibbonTab* tab = m_tab;
    m_tab = nullptr;
    if (tab)
        emit closed(tab);
}

void RibbonPanelPopup::setOutsidePressFilter(std::function<bool(const QPoint&)> filter)
{
    m_outsidePressFilter = std::move(filter);
}

void RibbonPanelPopup::mousePressEvent(QMouseEvent* e)
{
    // A popup receives presses outside its own rect while open. Without WA_NoMouseReplay Qt would
    // replay the press to the widget under the pointer after the popup closes.
    if (!rect().contains(e->position().toPoint()) && m_outsidePressFilter &&
        m_outsidePressFilter(e->globalPosition().toPoint())) {
        setAttribute(Qt::WA_NoMouseReplay);
        hide();
        return;
    }
    // Presses inside, or outside ones the filter declines, take the default path, which closes a
    // popup on an outside press and lets it be replayed.
    QWidget::mousePressEvent(e);
}

void RibbonPanelPopup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const RibbonColors& c = m_colors;
    p.fillRect(rect(), RibbonPaint::vertical(rect(), c.panelTop, c.panelBottom));
    p.setPen(c.panelBorder);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
