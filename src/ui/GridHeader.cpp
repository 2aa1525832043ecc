#include "GridHeader.h"

#include "GridFilterProxy.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int ButtonWidth = 14;
} // namespace

GridHeader::GridHeader(GridFilterProxy* proxy, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_proxy(proxy)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
}

bool GridHeader::hasFilterButton(int logicalIndex) const
{
    // The picture column has no text to filter by.
    return logicalIndex > 0;
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (!hasFilterButton(logicalIndex))
        return {};
    const int left = sectionViewportPosition(logicalIndex);
    const int width = sectionSize(logicalIndex);
    return QRect(left + width - ButtonWidth - 2, 2, ButtonWidth, height() - 4);
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!hasFilterButton(logicalIndex))
        return;
    painter->save();
    const QRect button(rect.right() - ButtonWidth - 1, rect.top() + 2, ButtonWidth,
                       rect.height() - 4);
    const bool active = m_proxy->hasColumnFilter(logicalIndex);
    const QColor arrow = active ? QColor(0, 90, 200) : palette().color(QPalette::ButtonText);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(arrow);
    const QPointF c = QRectF(button).center();
    const QPolygonF triangle{
        {c.x() - 3.5, c.y() - 1.5}, {c.x() + 3.5, c.y() - 1.5}, {c.x(), c.y() + 2.5}};
    painter->drawPolygon(triangle);
    painter->restore();
}

QMenu* GridHeader::filterMenu(int logicalIndex)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* all = menu->addAction(QStringLiteral("(All)"));
    all->setCheckable(true);
    all->setChecked(!m_proxy->hasColumnFilter(logicalIndex));
    connect(all, &QAction::triggered, this, [this, logicalIndex] {
        m_proxy->clearColumnFilter(logicalIndex);
        viewport()->update();
    });
    menu->addSeparator();
    for (const QString& value : m_proxy->distinctValues(logicalIndex)) {
        QString caption = value.isEmpty() ? QStringLiteral("(Blanks)") : value;
        QAction* item = menu->addAction(caption.replace(u'&', QStringLiteral("&&")));
        item->setCheckable(true);
        item->setChecked(m_proxy->hasColumnFilter(logicalIndex) &&
                         m_proxy->columnFilter(logicalIndex) == value);
        connect(item, &QAction::triggered, this, [this, logicalIndex, value] {
            m_proxy->setColumnFilter(logicalIndex, value);
            viewport()->update();
        });
    }
    return menu;
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const int logical = logicalIndexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && logical >= 0 &&
        filterButtonRect(logical).contains(event->position().toPoint())) {
        m_pressedButton = logical;
        event->accept();
        return;
    }
    m_pressedButton = -1;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedButton >= 0) {
        const int logical = m_pressedButton;
        m_pressedButton = -1;
        if (filterButtonRect(logical).contains(event->position().toPoint())) {
            const QRect r = filterButtonRect(logical);
            filterMenu(logical)->popup(mapToGlobal(QPoint(r.left(), height())));
        }
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}
