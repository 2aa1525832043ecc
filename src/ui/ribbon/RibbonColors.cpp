#include "RibbonColors.h"

namespace {

RibbonColors blue()
{
    RibbonColors c;
    c.name = QStringLiteral("Blue");
    c.captionTop = QColor(0xDF, 0xEA, 0xF7);
    c.captionBottom = QColor(0xCF, 0xDF, 0xF2);
    c.captionText = QColor(0x1E, 0x39, 0x5B);
    c.tabAreaTop = QColor(0xDB, 0xE6, 0xF4);
    c.tabAreaBottom = QColor(0xC9, 0xDB, 0xF0);
    c.tabText = QColor(0x15, 0x42, 0x8B);
    c.tabHoverTop = QColor(0xF3, 0xF8, 0xFE);
    c.tabHoverBorder = QColor(0xA9, 0xC1, 0xE0);
    c.panelTop = QColor(0xF5, 0xF9, 0xFE);
    c.panelBottom = QColor(0xDC, 0xE8, 0xF6);
    c.panelBorder = QColor(0x8D, 0xB2, 0xE3);
    c.groupTop = QColor(0xFA, 0xFC, 0xFF);
    c.groupBottom = QColor(0xE3, 0xED, 0xFA);
    c.groupBorder = QColor(0xAE, 0xC6, 0xE6);
    c.groupCaptionTop = QColor(0xD5, 0xE3, 0xF5);
    c.groupCaptionBottom = QColor(0xC2, 0xD7, 0xF0);
    c.groupCaptionText = QColor(0x2C, 0x54, 0x90);
    c.buttonText = QColor(0x15, 0x42, 0x8B);
    c.disabledText = QColor(0x8D, 0x9F, 0xB8);
    c.hoverTop = QColor(0xFF, 0xF8, 0xD9);
    c.hoverBottom = QColor(0xFF, 0xE4, 0x8E);
    c.hoverBorder = QColor(0xEE, 0xC8, 0x5A);
    c.downTop = QColor(0xFF, 0xDB, 0x9B);
    c.downBottom = QColor(0xFF, 0xC3, 0x5C);
    c.downBorder = QColor(0xC8, 0x9A, 0x3F);
    c.pressedTop = QColor(0xFB, 0xC5, 0x7E);
    c.pressedBottom = QColor(0xF6, 0xA4, 0x40);
    c.pressedBorder = QColor(0xB8, 0x86, 0x2F);
    c.separator = QColor(0xB9, 0xCD, 0xE8);
    c.separatorLight = QColor(0xFF, 0xFF, 0xFF);
    c.accentLight = QColor(0x7F, 0xB2, 0xEE);
    c.accentDark = QColor(0x1F, 0x5B, 0xA8);
    c.frame = QColor(0x6B, 0x8F, 0xC2);
    c.toolbarTop = QColor(0xE6, 0xEE, 0xF9);
    c.toolbarBottom = QColor(0xD0, 0xDF, 0xF2);
    c.menuBackground = QColor(0xD7, 0xE4, 0xF5);
    c.menuLeft = QColor(0xFF, 0xFF, 0xFF);
    c.menuLeftText = QColor(0x20, 0x20, 0x20);
    c.menuPane = QColor(0xF4, 0xF8, 0xFD);
    c.menuBorder = QColor(0x7A, 0x9C, 0xC8);
    c.menuHeaderText = QColor(0x15, 0x42, 0x8B);
    c.keyTipTop = QColor(0xFA, 0xFA, 0xFA);
    c.keyTipBottom = QColor(0xE3, 0xE3, 0xE3);
    c.keyTipBorder = QColor(0x76, 0x76, 0x76);
    c.keyTipText = QColor(0x00, 0x00, 0x00);
    c.closeHover = QColor(0xE0, 0x43, 0x43);
    return c;
}

RibbonColors black()
{
    RibbonColors c;
    c.name = QStringLiteral("Black");
    c.captionTop = QColor(0x4B, 0x4B, 0x4B);
    c.captionBottom = QColor(0x38, 0x38, 0x38);
    c.captionText = QColor(0xF0, 0xF0, 0xF0);
    c.tabAreaTop = QColor(0x47, 0x47, 0x47);
    c.tabAreaBottom = QColor(0x35, 0x35, 0x35);
    c.tabText = QColor(0xF2, 0xF2, 0xF2);
    c.tabHoverTop = QColor(0x5E, 0x5E, 0x5E);
    c.tabHoverBorder = QColor(0x80, 0x80, 0x80);
    c.panelTop = QColor(0x6B, 0x6B, 0x6B);
    c.panelBottom = QColor(0x4E, 0x4E, 0x4E);
    c.panelBorder = QColor(0x2A, 0x2A, 0x2A);
    c.groupTop = QColor(0x6A, 0x6A, 0x6A);
    c.groupBottom = QColor(0x57, 0x57, 0x57);
    c.groupBorder = QColor(0x3A, 0x3A, 0x3A);
    c.groupCaptionTop = QColor(0x48, 0x48, 0x48);
    c.groupCaptionBottom = QColor(0x3C, 0x3C, 0x3C);
    c.groupCaptionText = QColor(0xE6, 0xE6, 0xE6);
    c.buttonText = QColor(0xF5, 0xF5, 0xF5);
    c.disabledText = QColor(0xA0, 0xA0, 0xA0);
    c.hoverTop = QColor(0x6E, 0x5E, 0x3C);
    c.hoverBottom = QColor(0x5A, 0x4A, 0x2C);
    c.hoverBorder = QColor(0xC9, 0xA4, 0x5A);
    c.downTop = QColor(0x7D, 0x5C, 0x28);
    c.downBottom = QColor(0x66, 0x4A, 0x1E);
    c.downBorder = QColor(0xE0, 0xA8, 0x50);
    c.pressedTop = QColor(0x8A, 0x62, 0x26);
    c.pressedBottom = QColor(0x6E, 0x4C, 0x18);
    c.pressedBorder = QColor(0xF0, 0xB4, 0x58);
    c.separator = QColor(0x3C, 0x3C, 0x3C);
    c.separatorLight = QColor(0x80, 0x80, 0x80);
    c.accentLight = QColor(0xF6, 0xB3, 0x52);
    c.accentDark = QColor(0xC0, 0x6A, 0x12);
    c.frame = QColor(0x1C, 0x1C, 0x1C);
    c.toolbarTop = QColor(0x5A, 0x5A, 0x5A);
    c.toolbarBottom = QColor(0x44, 0x44, 0x44);
    c.menuBackground = QColor(0x4A, 0x4A, 0x4A);
    c.menuLeft = QColor(0x62, 0x62, 0x62);
    c.menuLeftText = QColor(0xF2, 0xF2, 0xF2);
    c.menuPane = QColor(0x57, 0x57, 0x57);
    c.menuBorder = QColor(0x22, 0x22, 0x22);
    c.menuHeaderText = QColor(0xF0, 0xF0, 0xF0);
    c.keyTipTop = QColor(0xF2, 0xF2, 0xF2);
    c.keyTipBottom = QColor(0xD6, 0xD6, 0xD6);
    c.keyTipBorder = QColor(0x22, 0x22, 0x22);
    c.keyTipText = QColor(0x00, 0x00, 0x00);
    c.closeHover = QColor(0xE0, 0x43, 0x43);
    return c;
}

RibbonColors silver()
{
    RibbonColors c;
    c.name = QStringLiteral("Silver");
    c.captionTop = QColor(0xF3, 0xF4, 0xF6);
    c.captionBottom = QColor(0xDF, 0xE2, 0xE7);
    c.captionText = QColor(0x3B, 0x3B, 0x3B);
    c.tabAreaTop = QColor(0xEE, 0xF0, 0xF3);
    c.tabAreaBottom = QColor(0xDA, 0xDE, 0xE4);
    c.tabText = QColor(0x3B, 0x3B, 0x3B);
    c.tabHoverTop = QColor(0xFA, 0xFB, 0xFC);
    c.tabHoverBorder = QColor(0xB5, 0xBB, 0xC4);
    c.panelTop = QColor(0xFC, 0xFC, 0xFD);
    c.panelBottom = QColor(0xE6, 0xE9, 0xED);
    c.panelBorder = QColor(0xA5, 0xAC, 0xB5);
    c.groupTop = QColor(0xFF, 0xFF, 0xFF);
    c.groupBottom = QColor(0xEA, 0xED, 0xF0);
    c.groupBorder = QColor(0xBE, 0xC3, 0xCA);
    c.groupCaptionTop = QColor(0xDC, 0xE0, 0xE5);
    c.groupCaptionBottom = QColor(0xCD, 0xD2, 0xD9);
    c.groupCaptionText = QColor(0x4C, 0x53, 0x5C);
    c.buttonText = QColor(0x2B, 0x2B, 0x2B);
    c.disabledText = QColor(0xA0, 0xA4, 0xAA);
    c.hoverTop = QColor(0xFF, 0xF8, 0xD9);
    c.hoverBottom = QColor(0xFF, 0xE4, 0x8E);
    c.hoverBorder = QColor(0xEE, 0xC8, 0x5A);
    c.downTop = QColor(0xFF, 0xDB, 0x9B);
    c.downBottom = QColor(0xFF, 0xC3, 0x5C);
    c.downBorder = QColor(0xC8, 0x9A, 0x3F);
    c.pressedTop = QColor(0xFB, 0xC5, 0x7E);
    c.pressedBottom = QColor(0xF6, 0xA4, 0x40);
    c.pressedBorder = QColor(0xB8, 0x86, 0x2F);
    c.separator = QColor(0xC4, 0xC9, 0xD0);
    c.separatorLight = QColor(0xFF, 0xFF, 0xFF);
    c.accentLight = QColor(0xA8, 0xB6, 0xC9);
    c.accentDark = QColor(0x4E, 0x5D, 0x74);
    c.frame = QColor(0x8F, 0x95, 0x9E);
    c.toolbarTop = QColor(0xEE, 0xF0, 0xF3);
    c.toolbarBottom = QColor(0xDA, 0xDE, 0xE4);
    c.menuBackground = QColor(0xE6, 0xE9, 0xED);
    c.menuLeft = QColor(0xFF, 0xFF, 0xFF);
    c.menuLeftText = QColor(0x20, 0x20, 0x20);
    c.menuPane = QColor(0xF6, 0xF7, 0xF9);
    c.menuBorder = QColor(0x9A, 0xA0, 0xA9);
    c.menuHeaderText = QColor(0x3B, 0x3B, 0x3B);
    c.keyTipTop = QColor(0xFA, 0xFA, 0xFA);
    c.keyTipBottom = QColor(0xE3, 0xE3, 0xE3);
    c.keyTipBorder = QColor(0x76, 0x76, 0x76);
    c.keyTipText = QColor(0x00, 0x00, 0x00);
    c.closeHover = QColor(0xE0, 0x43, 0x43);
    return c;
}

} // namespace

QStringList RibbonColors::schemeNames()
{
    return {QStringLiteral("Blue"), QStringLiteral("Black"), QStringLiteral("Silver")};
}

RibbonColors RibbonColors::forScheme(const QString& name)
{
    if (name == QLatin1String("Black"))
        return black();
    if (name == QLatin1String("Silver"))
        return silver();
    return blue();
}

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
