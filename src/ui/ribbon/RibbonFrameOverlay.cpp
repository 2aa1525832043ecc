#include "RibbonFrameOverlay.h"

#include "RibbonColors.h"

#include <QPainter>

RibbonFrameOverlay::RibbonFrameOverlay(const RibbonColors& colors, QWidget* host)
    : QWidget(host)
    , m_colors(colors)
{
    setObjectName(QStringLiteral("ribbonFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    follow();
}

void RibbonFrameOverlay::follow()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    raise();
}

void RibbonFrameOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(m_colors.frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
