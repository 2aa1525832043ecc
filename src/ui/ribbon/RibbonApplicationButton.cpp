#include "RibbonApplicationButton.h"

#include "RibbonColors.h"
#include "RibbonMetrics.h"

#include <QPainter>
#include <QRadialGradient>

using namespace RibbonMetrics;

RibbonApplicationButton::RibbonApplicationButton(const RibbonColors& colors, QWidget* parent)
    : QAbstractButton(parent)
    , m_colors(colors)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setIconSize(QSize(LargeIconSize, LargeIconSize));
    // The button shows a picture only; this is what assistive tools read for it.
    setAccessibleName(tr("Application Button"));
    setAccessibleDescription(tr("Opens the application menu"));
}

QSize RibbonApplicationButton::sizeHint() const
{
    return {ApplicationButtonSize, ApplicationButtonSize};
}

void RibbonApplicationButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const RibbonColors& c = m_colors;
    QColor light = c.accentLight, dark = c.accentDark;
    if (isDown())
        light = light.darker(112), dark = dark.darker(118);
    else if (underMouse())
        light = light.lighter(115), dark = dark.lighter(118);

    const QRectF orb = QRectF(rect()).adjusted(1, 1, -1, -1);
    QRadialGradient fill(orb.center().x(), orb.bottom(), orb.height() * 0.9);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(140), 1));
    p.setBrush(fill);
    p.drawEllipse(orb);

    // A soft gloss on the upper half.
    const QRectF gloss(orb.left() + 3, orb.top() + 2, orb.width() - 6, orb.height() * 0.5);
    QLinearGradient shine(gloss.topLeft(), gloss.bottomLeft());
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(gloss);

    const QRect iconRect((width() - LargeIconSize) / 2, (height() - LargeIconSize) / 2,
                         LargeIconSize, LargeIconSize);
    icon().paint(&p, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
