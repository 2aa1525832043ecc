#pragma once

#include "RibbonColors.h"

#include <QColor>
#include <QString>

#include <array>

// The colours of the controls that the skinned dialogs, the links grid, the status bar, the
// tooltips and the pop-up menus draw, by the role each plays; an invalid colour leaves that
// control's own colour in force.
struct SkinColors
{
    QColor dialogText;
    QColor fieldText;
    QColor fieldGround;
    QColor fieldBorder;
    QColor selectionText;
    QColor selection;
    QColor focus;
    QColor readOnlyText;
    QColor readOnlyGround;
    QColor buttonText;
    QColor buttonTop;
    QColor buttonMiddle;
    QColor buttonBottom;
    QColor buttonBorder;
    QColor defaultBorder;
    QColor hoverText;
    QColor hoverTop;
    QColor hoverMiddle;
    QColor hoverBottom;
    QColor hoverBorder;
    QColor pressedText;
    QColor pressedTop;
    QColor pressedBottom;
    QColor pressedBorder;
    QColor disabledText;
    QColor disabledGround;
    QColor disabledBorder;
    QColor groupText;
    QColor upgradeGroupText;
    QColor groupBorder;
    QColor chunkTop;
    QColor chunkBottom;
    QColor gridText;
    QColor gridGround;
    QColor gridAlternate;
    QColor gridLines;
    QColor gridBorder;
    QColor gridSelectionText;
    QColor gridSelection;
    QColor headerGround;
    QColor sectionText;
    QColor sectionTop;
    QColor sectionBottom;
    QColor sectionLine;
    QColor sectionHoverTop;
    QColor sectionHoverBottom;
    QColor statusTop;
    QColor statusBottom;
    QColor statusLine;
    QColor statusText;
    QColor panelLight;
    QColor panelDark;
    QColor tipText;
    QColor tipGround;
    QColor tipBorder;
    QColor menuText;
    QColor menuGround;
    QColor menuBorder;
    QColor menuItemText;
    QColor menuItemTop;
    QColor menuItemBottom;
    QColor menuItemBorder;
    QColor menuDisabledText;
    QColor menuSeparator;
};

// Everything a colour scheme decides, in one row: the name kept in config.ini, the ribbon's
// palette, the colour the dialogs open on, the skin's controls and the height of its buttons.
struct Scheme
{
    QString name;
    RibbonColors ribbon;
    QColor dialog;
    SkinColors skin;
    int buttonHeight;
};

namespace Schemes {

// The schemes on offer, Blue first.
const std::array<Scheme, 3>& all();
const Scheme& blue();
const Scheme& black();
const Scheme& silver();
// The row at that place in all(), Blue for any other number.
const Scheme& byIndex(int index);
int indexOf(const Scheme& scheme);

// The scheme a stored value selects: "Silver" and "Black" exactly, case included; every other
// text selects Blue.
const Scheme& forStoredValue(const QString& value);

} // namespace Schemes
