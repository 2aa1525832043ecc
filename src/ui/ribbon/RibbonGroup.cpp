#include "RibbonGroup.h"

#include "RibbonButton.h"
#include "RibbonColors.h"
#include "RibbonCommand.h"
#include "RibbonMetrics.h"
#include "RibbonPaint.h"
#include "RibbonText.h"

#include <QEvent>
#include <QPainter>

using namespace RibbonMetrics;

namespace {
constexpr int CaptionMargin = 8;
} // namespace

RibbonGroup::RibbonGroup(const QString& caption, const RibbonColors& colors, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_colors(colors)
{
    setAccessibleName(caption);
}

void RibbonGroup::addLargeButton(RibbonCommand* command, RibbonShrink shrink)
{
    addButton(command, RibbonButtonStyle::Large, shrink);
}

void RibbonGroup::addSmallButton(RibbonCommand* command, RibbonShrink shrink)
{
    addButton(command, RibbonButtonStyle::Small, shrink);
}

void RibbonGroup::addButton(RibbonCommand* command, RibbonButtonStyle style, RibbonShrink shrink)
{
    auto* button = new RibbonButton(command, style, m_colors, this);
    connect(button, &RibbonButton::contextMenuRequested, this, &RibbonGroup::contextMenuRequested);
    button->setObjectName(command->objectName());
    connect(button, &RibbonButton::geometryChanged, this, [this] {
        placeButtons();
        emit layoutChanged();
    });
    m_items.append({button, style, shrink});
    placeButtons();
    emit layoutChanged();
}

void RibbonGroup::addSeparator()
{
    m_items.append(Item{});
    placeButtons();
    emit layoutChanged();
}

RibbonButtonStyle RibbonGroup::styleAt(const Item& item, int level) const
{
    const bool mayBeSmall =
        item.shrink == RibbonShrink::ToSmall || item.shrink == RibbonShrink::ToSmallThenIconOnly;
    const bool mayBeIconOnly =
        item.shrink == RibbonShrink::ToIconOnly || item.shrink == RibbonShrink::ToSmallThenIconOnly;
    if (level >= 2 && mayBeIconOnly)
        return RibbonButtonStyle::IconOnly;
    if (level >= 1 && mayBeSmall && item.style == RibbonButtonStyle::Large)
        return RibbonButtonStyle::Small;
    return item.style;
}

QList<RibbonGroup::Column> RibbonGroup::columnsAt(int level) const
{
    QList<Column> columns;
    bool stacking = false; // the last column takes further small buttons
    for (int i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items.at(i);
        if (!item.button) {
            // Separators only between buttons: never first, never two in a row.
            if (!columns.isEmpty() && !columns.constLast().separator) {
                Column c;
                c.separator = true;
                c.width = SeparatorWidth;
                columns.append(c);
            }
            stacking = false;
            continue;
        }
        if (!item.button->command() || !item.button->command()->isVisible())
            continue;
        const RibbonButtonStyle style = styleAt(item, level);
        const int w = item.button->sizeForStyle(style).width();
        if (style == RibbonButtonStyle::Large) {
            columns.append(Column{{i}, false, w});
            stacking = false;
        } else if (stacking && columns.constLast().items.size() < 3) {
            Column& c = columns.last();
            c.items.append(i);
            c.width = std::max(c.width, w);
        } else {
            columns.append(Column{{i}, false, w});
            stacking = true;
        }
    }
    while (!columns.isEmpty() && columns.constLast().separator)
        columns.removeLast();
    return columns;
}

int RibbonGroup::contentWidth(const QList<Column>& columns) const
{
    int w = 0;
    for (const Column& c : columns)
        w += c.width;
    if (columns.size() > 1)
        w += ColumnSpacing * int(columns.size() - 1);
    return w;
}

int RibbonGroup::captionWidth() const
{
    if (m_caption.isEmpty())
        return 0;
    if (m_captionWidth < 0)
        m_captionWidth = RibbonText::width(m_caption, QFontMetrics(font())) + 2 * CaptionMargin;
    return m_captionWidth;
}

int RibbonGroup::widthAtLevel(int level) const
{
    return std::max(contentWidth(columnsAt(level)) + 2 * GroupPadding + 2, captionWidth());
}

void RibbonGroup::setLevel(int level)
{
    level = std::clamp(level, 0, LevelCount - 1);
    if (m_level == level)
        return;
    m_level = level;
    placeButtons();
}

void RibbonGroup::placeButtons()
{
    const QFontMetrics fm(font());
    const int row = rowHeight(fm);
    const int content = contentHeight(fm);
    const QList<Column> columns = columnsAt(m_level);

    m_separatorX.clear();
    QList<RibbonButton*> placed;

    // When the caption is the wider part, the buttons sit in the middle above it.
    int x = GroupPadding + 1 +
            std::max(0, (width() - 2 * GroupPadding - 2 - contentWidth(columns)) / 2);
    for (const Column& column : columns) {
        if (column.separator) {
            m_separatorX.append(x + column.width / 2);
        } else {
            const int n = int(column.items.size());
            for (int k = 0; k < n; ++k) {
                const Item& item = m_items.at(column.items.at(k));
                const RibbonButtonStyle style = styleAt(item, m_level);
                item.button->setButtonStyle(style);
                const QSize size = item.button->sizeForStyle(style);
                int y = GroupPadding;
                if (style != RibbonButtonStyle::Large) {
                    // One to three rows share the height evenly, like a full column does.
                    const int gap = n == 3 ? 0 : (content - n * row) / (n + 1);
                    y += gap * (k + 1) + k * row;
                }
                item.button->setGeometry(x, y, size.width(), size.height());
                placed.append(item.button);
            }
        }
        x += column.width + ColumnSpacing;
    }
    // Hiding only what left the layout keeps the hover state of the buttons that stay.
    for (const Item& item : std::as_const(m_items)) {
        if (item.button)
            item.button->setVisible(placed.contains(item.button));
    }
    update();
}

QList<RibbonButton*> RibbonGroup::buttons() const
{
    QList<RibbonButton*> list;
    for (const Item& item : m_items) {
        if (item.button)
            list.append(item.button);
    }
    return list;
}

RibbonButton* RibbonGroup::buttonFor(const RibbonCommand* command) const
{
    for (const Item& item : m_items) {
        if (item.button && item.button->command() == command)
            return item.button;
    }
    return nullptr;
}

void RibbonGroup::resizeEvent(QResizeEvent*)
{
    placeButtons();
}

void RibbonGroup::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange) {
        m_captionWidth = -1;
        placeButtons();
        emit layoutChanged();
    }
    QWidget::changeEvent(e);
}

void RibbonGroup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const RibbonColors& c = m_colors;
    const QFontMetrics fm(font());
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal captionTop = height() - groupCaptionHeight(fm) - 1;

    p.setPen(c.groupBorder);
    p.setBrush(RibbonPaint::vertical(box, c.groupTop, c.groupBottom));
    p.drawRoundedRect(box, CornerRadius, CornerRadius);

    const QRectF band(box.left() + 1, captionTop, box.width() - 2, box.bottom() - captionTop - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(RibbonPaint::vertical(band, c.groupCaptionTop, c.groupCaptionBottom));
    p.drawRoundedRect(band, CornerRadius - 1, CornerRadius - 1);

    p.setRenderHint(QPainter::Antialiasing, false);
    const int contentTop = GroupPadding + 2;
    const int contentBottom = int(captionTop) - 3;
    for (const int x : std::as_const(m_separatorX)) {
        p.setPen(c.separator);
        p.drawLine(x, contentTop, x, contentBottom);
        p.setPen(c.separatorLight);
        p.drawLine(x + 1, contentTop, x + 1, contentBottom);
    }

    if (!m_caption.isEmpty()) {
        p.setPen(c.groupCaptionText);
        p.drawText(QRectF(0, captionTop, width(), height() - captionTop - 1),
                   Qt::AlignCenter | Qt::TextHideMnemonic, m_caption);
    }
}
