#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

// The colours of one ribbon palette. Every ribbon widget paints from the ribbon's current
// set, so switching palettes is one assignment and a repaint.
struct RibbonColors
{
    QString name;

    QColor captionTop, captionBottom, captionText;
    QColor tabAreaTop, tabAreaBottom, tabText, tabHoverTop, tabHoverBorder;
    QColor panelTop, panelBottom, panelBorder;
    QColor groupTop, groupBottom, groupBorder;
    QColor groupCaptionTop, groupCaptionBottom, groupCaptionText;
    QColor buttonText, disabledText;
    QColor hoverTop, hoverBottom, hoverBorder;
    QColor downTop, downBottom, downBorder;
    QColor pressedTop, pressedBottom, pressedBorder;
    QColor separator, separatorLight;
    QColor accentLight, accentDark;
    QColor frame;
    QColor toolbarTop, toolbarBottom;
    QColor menuBackground, menuLeft, menuLeftText, menuPane, menuBorder, menuHeaderText;
    QColor keyTipTop, keyTipBottom, keyTipBorder, keyTipText;
    QColor closeHover;

    // The palettes on offer, the first being the fallback for an unknown name.
    static QStringList schemeNames();
    static RibbonColors forScheme(const QString& name);
    // The palette as a QPalette, for widgets outside the ribbon that should match it.
    QPalette toPalette() const;
};
