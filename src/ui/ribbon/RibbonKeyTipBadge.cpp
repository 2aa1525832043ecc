#include "RibbonKeyTipBadge.h"

#include "RibbonColors.h"
#include "RibbonPaint.h"

#include <QPainter>

RibbonKeyTipBadge::RibbonKeyTipBadge(const QString& text, bool enabled, const RibbonColors& colors,
                                     QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_enabled(enabled)
    , m_colors(colors)
{
    setObjectName(QStringLiteral("ribbonKeyTip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
}

QSize RibbonKeyTipBadge::sizeHint() const
{
    const QFontMetrics fm(font());
    return {std::max(fm.height() + 2, fm.horizontalAdvance(m_text) + 8), fm.height() + 3};
}

void RibbonKeyTipBadge::placeAt(const QPoint& point, Qt::Alignment alignment)
{
    QPoint topLeft = point - QPoint(width() / 2, height() / 2);
    if (alignment & Qt::AlignLeft)
        topLeft.setX(point.x());
    else if (alignment & Qt::AlignRight)
        topLeft.setX(point.x() - width() + 1);
    if (alignment & Qt::AlignTop)
        topLeft.setY(point.y());
    else if (alignment & Qt::AlignBottom)
        topLeft.setY(point.y() - height() + 1);
    if (parentWidget()) {
        const QRect area = parentWidget()->rect();
        topLeft.setX(std::clamp(topLeft.x(), 0, std::max(0, area.width() - width())));
        topLeft.setY(std::clamp(topLeft.y(), 0, std::max(0, area.height() - height())));
    }
    move(topLeft);
}

void RibbonKeyTipBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const RibbonColors& c = m_colors;
    // A tip whose command is disabled is shown faint: typing it does nothing.
    if (!m_enabled)
        p.setOpacity(0.5);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(c.keyTipBorder);
    p.setBrush(RibbonPaint::vertical(r, c.keyTipTop, c.keyTipBottom));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(c.keyTipText);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}
