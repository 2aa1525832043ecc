#include "RibbonFrameOverlay.h"

#include "Ribbon.h"
#include "RibbonColors.h"

#include <QPainter>

RibbonFrameOverlay::RibbonFrameOverlay(Ribbon* ribbon, QWidget* host)
    : QWidget(host)
    , m_ribbon(ribbon)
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
    p.setPen(m_ribbon->colors().frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
