#include "RibbonTabBar.h"

#include "Ribbon.h"
#include "RibbonColors.h"
#include "RibbonMetrics.h"
#include "RibbonPaint.h"
#include "RibbonText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace RibbonMetrics;

RibbonTabBar::RibbonTabBar(Ribbon* ribbon, QWidget* parent)
    : QWidget(parent)
    , m_ribbon(ribbon)
{
    setMouseTracking(true);
}

void RibbonTabBar::addTab(const QString& caption)
{
    m_captions.append(caption);
    if (m_current < 0)
        m_current = 0;
    update();
}

void RibbonTabBar::setCurrentIndex(int index)
{
    m_current = index;
    update();
}

void RibbonTabBar::setCurrentTabOpen(bool open)
{
    m_currentOpen = open;
    update();
}

void RibbonTabBar::setLeadingSpace(int space)
{
    m_leading = space;
    update();
}

void RibbonTabBar::setTrailingSpace(int space)
{
    m_trailing = space;
    update();
}

QRect RibbonTabBar::tabRect(int index) const
{
    const QFontMetrics fm(font());
    int x = m_leading + FirstTabLeft;
    for (int i = 0; i < m_captions.size(); ++i) {
        const int w = RibbonText::width(m_captions.at(i), fm) + 2 * TabPadding;
        if (i == index)
            return QRect(x, 3, w, height() - 3);
        x += w + TabSpacing;
    }
    return {};
}

int RibbonTabBar::tabAt(const QPoint& pos) const
{
    if (pos.x() >= width() - m_trailing)
        return -1;
    for (int i = 0; i < m_captions.size(); ++i) {
        if (tabRect(i).contains(pos))
            return i;
    }
    return -1;
}

void RibbonTabBar::mousePressEvent(QMouseEvent* e)
{
    const int index = tabAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && index >= 0)
        emit tabClicked(index);
    else
        e->ignore();
}

void RibbonTabBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    const int index = tabAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && index >= 0)
        emit tabDoubleClicked(index);
    else
        e->ignore();
}

void RibbonTabBar::mouseMoveEvent(QMouseEvent* e)
{
    const int hover = tabAt(e->position().toPoint());
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    e->ignore();
}

void RibbonTabBar::leaveEvent(QEvent*)
{
    m_hover = -1;
    update();
}

void RibbonTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const RibbonColors& c = m_ribbon->colors();
    const int r = CornerRadius;
    p.setClipRect(0, 0, std::max(0, width() - m_trailing), height());
    for (int i = 0; i < m_captions.size(); ++i) {
        const QRectF tab = QRectF(tabRect(i)).adjusted(0.5, 0.5, -0.5, 0);
        const bool open = i == m_current && m_currentOpen;
        if (open || i == m_hover) {
            // A tab with rounded top corners, open at the bottom where it meets the panel.
            QPainterPath path;
            path.moveTo(tab.bottomLeft());
            path.lineTo(tab.left(), tab.top() + r);
            path.quadTo(tab.topLeft(), QPointF(tab.left() + r, tab.top()));
            path.lineTo(tab.right() - r, tab.top());
            path.quadTo(tab.topRight(), QPointF(tab.right(), tab.top() + r));
            path.lineTo(tab.bottomRight());
            if (open) {
                p.setPen(c.panelBorder);
                p.setBrush(RibbonPaint::vertical(tab, c.panelTop, c.panelTop));
            } else {
                p.setPen(c.tabHoverBorder);
                p.setBrush(RibbonPaint::vertical(tab, c.tabHoverTop, c.tabAreaBottom));
            }
            p.drawPath(path);
        }
        p.setPen(open ? c.buttonText : c.tabText);
        p.drawText(tabRect(i), Qt::AlignCenter | Qt::TextHideMnemonic, m_captions.at(i));
    }
}
