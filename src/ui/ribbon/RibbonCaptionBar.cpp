#include "RibbonCaptionBar.h"

#include "RibbonColors.h"
#include "RibbonMetrics.h"
#include "RibbonPaint.h"
#include "RibbonSystemButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

using namespace RibbonMetrics;

RibbonCaptionBar::RibbonCaptionBar(const RibbonColors& colors, QWidget* parent)
    : QWidget(parent)
    , m_colors(colors)
    , m_close(new RibbonSystemButton(RibbonSystemButton::Glyph::Close, colors, this))
{
    m_close->setObjectName(QStringLiteral("ribbonCloseButton"));
    m_close->setAccessibleName(tr("Close"));
    connect(m_close, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

void RibbonCaptionBar::setTitleLeft(int x)
{
    m_titleLeft = x;
    update();
}

void RibbonCaptionBar::resizeEvent(QResizeEvent*)
{
    const int h = height() - 6;
    m_close->setGeometry(width() - CloseButtonWidth - 4, 3, CloseButtonWidth, h);
}

void RibbonCaptionBar::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    // The window manager moves the window where it can; elsewhere (some X11 setups, the
    // offscreen platform) we follow the pointer ourselves.
    QWindow* handle = window()->windowHandle();
    m_manualMove = !(handle && handle->startSystemMove());
    m_pressOffset = e->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void RibbonCaptionBar::mouseMoveEvent(QMouseEvent* e)
{
    if (m_manualMove && (e->buttons() & Qt::LeftButton))
        window()->move(e->globalPosition().toPoint() - m_pressOffset);
}

void RibbonCaptionBar::mouseReleaseEvent(QMouseEvent*)
{
    m_manualMove = false;
}

void RibbonCaptionBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const RibbonColors& c = m_colors;
    p.fillRect(rect(), RibbonPaint::vertical(rect(), c.captionTop, c.captionBottom));

    const QString title = window()->windowTitle();
    if (title.isEmpty())
        return;
    const QFontMetrics fm(font());
    const int right = m_close->x() - 8;
    const int textWidth = fm.horizontalAdvance(title);
    // Centred on the whole strip when there is room, else pushed right of what is on the left.
    int left = (width() - textWidth) / 2;
    left = std::max(left, m_titleLeft + 8);
    const QRect box(left, 0, std::max(0, right - left), height());
    p.setPen(c.captionText);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(title, Qt::ElideRight, box.width()));
}
