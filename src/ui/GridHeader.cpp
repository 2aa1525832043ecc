#include "GridHeader.h"

#include "GridFilterProxy.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {
// The drop-down button: its width, and its distance from the section's edges.
constexpr int ButtonWidth = 15;
constexpr int ButtonRightMargin = 2;
constexpr int ButtonVerticalMargin = 3;
// Between the caption and the sort mark.
constexpr int MarkGap = 2;
} // namespace

GridHeader::GridHeader(GridFilterProxy* proxy, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
    , m_proxy(proxy)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setMouseTracking(true);
    connect(m_proxy, &GridFilterProxy::filtersChanged, viewport(),
            [this] { viewport()->update(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { makeRoom(); });
    connect(m_proxy, &QAbstractItemModel::headerDataChanged, this, [this] { makeRoom(); });
}

bool GridHeader::hasFilterButton(int logicalIndex) const
{
    // The picture column has no text to filter by.
    return logicalIndex > 0 && logicalIndex < count();
}

QRect GridHeader::buttonRectIn(const QRect& section) const
{
    const int width = std::min(ButtonWidth, section.width() - 2 * ButtonRightMargin);
    if (width <= 0)
        return {};
    return QRect(section.right() - ButtonRightMargin - width + 1,
                 section.top() + ButtonVerticalMargin, width,
                 section.height() - 2 * ButtonVerticalMargin);
}

QRect GridHeader::filterButtonRect(int logicalIndex) const
{
    if (!hasFilterButton(logicalIndex) || isSectionHidden(logicalIndex))
        return {};
    return buttonRectIn(QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex),
                              viewport()->height()));
}

int GridHeader::buttonAt(const QPoint& position) const
{
    const int logical = logicalIndexAt(position);
    return logical >= 0 && filterButtonRect(logical).contains(position) ? logical : -1;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QRect button = hasFilterButton(logicalIndex) ? buttonRectIn(rect) : QRect();
    if (button.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The section's ground spans the whole width; its caption and sort arrow keep to the left of
    // the button, so that neither runs under it.
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->restore();
    // What is left of the button holds the caption and the sort mark side by side. A style sheet
    // lays the caption over the whole section and draws the mark on top of its last letters, so
    // both are placed here, as the style places them in a section without a style sheet.
    QStyleOptionHeaderV2 inner = option;
    inner.rect = rect.adjusted(0, 0, -(rect.right() - button.left() + 1), 0);
    QRect mark;
    if (inner.sortIndicator != QStyleOptionHeader::None) {
        mark = style()->subElementRect(QStyle::SE_HeaderArrow, &inner, this);
        QStyleOptionHeaderV2 arrow = inner;
        arrow.rect = mark;
        painter->save();
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
        painter->restore();
    }
    QStyleOptionHeaderV2 label = inner;
    label.rect = style()->subElementRect(QStyle::SE_HeaderLabel, &inner, this);
    if (!mark.isEmpty())
        label.rect.setRight(std::min(label.rect.right(), mark.left() - MarkGap));
    label.text = label.fontMetrics.elidedText(label.text, textElideMode(), label.rect.width(),
                                              Qt::TextShowMnemonic);
    painter->save();
    style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
    painter->restore();
    paintButton(painter, button, logicalIndex);
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    // The caption and the room the sort mark needs (the base class counts both), and the button.
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (hasFilterButton(logicalIndex))
        size.rwidth() += MarkGap + ButtonWidth + 2 * ButtonRightMargin;
    return size;
}

void GridHeader::makeRoom()
{
    // A column keeps its designed width where its caption, sort mark and button fit in it, and
    // grows as much as a wider font needs otherwise: room is made for the mark whether or not
    // the column is sorted, so that sorting never moves the columns.
    for (int logical = 0; logical < count(); ++logical) {
        if (!hasFilterButton(logical) || isSectionHidden(logical))
            continue;
        const int needed = sectionSizeFromContents(logical).width();
        if (sectionSize(logical) < needed)
            resizeSection(logical, needed);
    }
}

bool GridHeader::event(QEvent* event)
{
    const bool handled = QHeaderView::event(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Polish:
        makeRoom();
        break;
    default:
        break;
    }
    return handled;
}

void GridHeader::paintButton(QPainter* painter, const QRect& button, int logicalIndex) const
{
    const bool active = m_proxy->hasColumnFilter(logicalIndex);
    const bool hot = m_hotButton == logicalIndex || m_pressedButton == logicalIndex;
    const QPalette& colours = palette();
    QColor face = colours.color(QPalette::Button);
    QColor frame = colours.color(QPalette::Mid);
    QColor glyph = colours.color(QPalette::ButtonText);
    if (active) {
        face = colours.color(QPalette::Highlight);
        frame = face.darker(140);
        glyph = colours.color(QPalette::HighlightedText);
    } else if (hot) {
        face = face.lighter(112);
        frame = colours.color(QPalette::Dark);
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(frame);
    painter->setBrush(face);
    painter->drawRect(button.adjusted(0, 0, -1, -1));

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(glyph);
    const QPointF c = QRectF(button).center();
    if (active) {
        // A funnel: the column hides the rows that do not match.
        const QPolygonF funnel{{c.x() - 4.0, c.y() - 3.5}, {c.x() + 4.0, c.y() - 3.5},
                               {c.x() + 1.0, c.y() + 0.0}, {c.x() + 1.0, c.y() + 4.0},
                               {c.x() - 1.0, c.y() + 3.0}, {c.x() - 1.0, c.y() + 0.0}};
        painter->drawPolygon(funnel);
    } else {
        const QPolygonF arrow{
            {c.x() - 3.5, c.y() - 1.5}, {c.x() + 3.5, c.y() - 1.5}, {c.x(), c.y() + 2.5}};
        painter->drawPolygon(arrow);
    }
    painter->restore();
}

void GridHeader::setHotButton(int logicalIndex)
{
    if (logicalIndex == m_hotButton)
        return;
    m_hotButton = logicalIndex;
    viewport()->update();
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
    const int button = buttonAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && button >= 0) {
        m_pressedButton = button;
        viewport()->update();
        event->accept();
        return;
    }
    m_pressedButton = -1;
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    setHotButton(buttonAt(event->position().toPoint()));
    if (m_pressedButton >= 0) {
        event->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedButton >= 0) {
        const int logical = m_pressedButton;
        m_pressedButton = -1;
        viewport()->update();
        if (buttonAt(event->position().toPoint()) == logical) {
            const QRect r = filterButtonRect(logical);
            filterMenu(logical)->popup(viewport()->mapToGlobal(QPoint(r.left(), height())));
        }
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A quick second click on the button opens the drop-down again rather than sorting.
    if (event->button() == Qt::LeftButton && buttonAt(event->position().toPoint()) >= 0) {
        mousePressEvent(event);
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

bool GridHeader::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        setHotButton(-1);
    return QHeaderView::viewportEvent(event);
}
