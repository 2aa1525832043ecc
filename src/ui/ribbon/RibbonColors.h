#pragma once

#include <QColor>
#include <QPalette>

// The colours of one ribbon palette. Every ribbon widget paints from the ribbon's current
// set, so switching palettes is one assignment and a repaint. The palettes themselves belong
// to whoever uses the ribbon (the launcher keeps one in each of its colour schemes).
struct RibbonColors
{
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

    bool operator==(const RibbonColors&) const = default;

    // The palette as a QPalette, for widgets outside the ribbon that should match it.
    QPalette toPalette() const;
};
