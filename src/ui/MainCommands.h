#pragma once

#include "RibbonTypes.h"

#include <QKeyCombination>

#include <span>

class QMenu;
class QString;
class Ribbon;
class RibbonCommand;
class TMain_Form;

// Where a command stands besides the ribbon's tabs and the grid's pop-up menu.
enum class MenuPlace
{
    None,
    LargeItem,
    FooterButton,
    // Not a command of its own: the ribbon's help button, at the right end of the tab row.
    HelpButton
};

// One row of the main window's command table: the command, how it looks, where it stands and
// what runs it. Texts are plain ASCII; a null text is none.
struct MainCommand
{
    const char* component;              // the command's object name
    RibbonCommand* TMain_Form::*member; // the form's pointer to it (none for the help button)
    void (TMain_Form::*handler)();
    const char* caption;
    const char* picture; // resources/icons/<picture>.svg, drawn at 16x16 and 32x32

    const char* keyTip = nullptr;
    const char* hint = nullptr;
    const char* description = nullptr; // for assistive tools; hovering shows the hint
    const char* tipHeader = nullptr;
    const char* tipText = nullptr;
    const QString* tipFooter = nullptr;

    // On a ribbon tab: the tab, the group ("" for the group without a caption), the form the
    // button starts in and how far it may shrink; a separator may stand before it.
    const char* tab = nullptr;
    const char* group = nullptr;
    RibbonButtonStyle form = RibbonButtonStyle::Large;
    RibbonShrink shrink = RibbonShrink::Never;
    bool separatorBefore = false;

    MenuPlace menu = MenuPlace::None;
    int popupPosition = -1; // its place in the grid's pop-up menu, from 0

    // A toggle stays down until clicked again; toggles of one named group release each other.
    bool toggle = false;
    bool pressed = false;
    const char* toggleGroup = nullptr;

    // A window-wide shortcut.
    QKeyCombination shortcut = {};
};

// A tab of the main window's ribbon, left to right.
struct MainTab
{
    const char* caption;
    const char* keyTip;
};

namespace MainCommands {

std::span<const MainTab> tabs();
// Rows in the order of their tabs and groups, each group's buttons left to right; menu
// items in the menu's order.
std::span<const MainCommand> rows();

// Makes every command of the table, sets the form's pointer to it, connects its handler and
// places it on the ribbon, in the application menu and in the grid's pop-up menu.
void build(TMain_Form& form, Ribbon& ribbon, QMenu& popup);

} // namespace MainCommands
