#include "RibbonColors.h"

QPalette RibbonColors::toPalette() const
{
    QPalette pal;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        pal.setColor(group, QPalette::Window, tabAreaBottom);
        pal.setColor(group, QPalette::WindowText, disabled ? disabledText : tabText);
        pal.setColor(group, QPalette::Button, groupBottom);
        pal.setColor(group, QPalette::ButtonText, disabled ? disabledText : buttonText);
        pal.setColor(group, QPalette::Base, menuLeft);
        pal.setColor(group, QPalette::AlternateBase, menuPane);
        pal.setColor(group, QPalette::Text, disabled ? disabledText : buttonText);
        pal.setColor(group, QPalette::PlaceholderText, disabledText);
        pal.setColor(group, QPalette::Highlight, accentDark);
        pal.setColor(group, QPalette::HighlightedText, Qt::white);
        pal.setColor(group, QPalette::Light, groupTop);
        pal.setColor(group, QPalette::Midlight, panelTop);
        pal.setColor(group, QPalette::Mid, groupBorder);
        pal.setColor(group, QPalette::Dark, panelBorder);
        pal.setColor(group, QPalette::Shadow, frame);
        pal.setColor(group, QPalette::BrightText, Qt::white);
        pal.setColor(group, QPalette::Link, accentDark);
    }
    return pal;
}
