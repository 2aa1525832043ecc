#pragma once

#include <QFontMetrics>

#include <algorithm>

// Every fixed measure of the ribbon in one table, in device-independent pixels. The
// heights that hold text grow with the font, so a larger host font never clips a caption.
namespace RibbonMetrics {

inline constexpr int LargeIconSize = 32;
inline constexpr int SmallIconSize = 16;
inline constexpr int MinRowHeight = 22;
inline constexpr int MinTabRowHeight = 24;
inline constexpr int MinCaptionStripHeight = 26;
// A group's caption keeps the designed ribbon height (147) also in a font as short as Tahoma 8.
inline constexpr int MinGroupCaptionHeight = 18;
inline constexpr int ToolbarRowHeight = 24;
inline constexpr int ToolbarBarHeight = 27; // below the ribbon the toolbar gets a bar of its own
inline constexpr int ToolbarButtonSize = 22;
inline constexpr int CustomizeButtonWidth = 13;
inline constexpr int ApplicationButtonSize = 40;
inline constexpr int ApplicationButtonLeft = 4;
inline constexpr int PanelMargin = 3;
inline constexpr int GroupPadding = 3;
inline constexpr int GroupSpacing = 3;
inline constexpr int ColumnSpacing = 2;
inline constexpr int SeparatorWidth = 9;
inline constexpr int LargeButtonPadding = 5;
inline constexpr int LargeIconTop = 3;
inline constexpr int LargeButtonMinWidth = 42;
inline constexpr int SmallButtonPadding = 3;
inline constexpr int SmallButtonTextGap = 4;
inline constexpr int TabPadding = 12;
inline constexpr int TabSpacing = 2;
inline constexpr int FirstTabLeft = 6;
inline constexpr int HelpButtonSize = 18;
inline constexpr int CloseButtonWidth = 30;
inline constexpr int CornerRadius = 3;
inline constexpr int ScreenTipWidth = 210;
inline constexpr int MenuItemIconGap = 8;
inline constexpr int MenuLeftColumnWidth = 190;
inline constexpr int MenuRightPaneWidth = 260;

// One row of small buttons; three rows hold a large button's picture and two caption lines.
inline int rowHeight(const QFontMetrics& fm)
{
    const int largeButton = LargeIconSize + 2 * fm.lineSpacing() + 8;
    return std::max({MinRowHeight, fm.height() + 8, (largeButton + 2) / 3});
}
inline int contentHeight(const QFontMetrics& fm)
{
    return 3 * rowHeight(fm);
}
inline int groupCaptionHeight(const QFontMetrics& fm)
{
    return std::max(MinGroupCaptionHeight, fm.height() + 5);
}
inline int groupHeight(const QFontMetrics& fm)
{
    return 2 * GroupPadding + contentHeight(fm) + groupCaptionHeight(fm);
}
inline int panelHeight(const QFontMetrics& fm)
{
    return groupHeight(fm) + 2 * PanelMargin + 1;
}
inline int tabRowHeight(const QFontMetrics& fm)
{
    return std::max(MinTabRowHeight, fm.height() + 10);
}
inline int captionStripHeight(const QFontMetrics& fm)
{
    return std::max(MinCaptionStripHeight, fm.height() + 13);
}

} // namespace RibbonMetrics
