#pragma once

// The form a ribbon button takes. IconOnly is the last step of shrinking: the small
// picture alone, its caption left to the tool tip.
enum class RibbonButtonStyle
{
    Large,
    Small,
    IconOnly
};

// How far a button may shrink when its tab runs out of width. Shrinking happens in two
// rounds over the groups, right to left: first every large button that may become small
// does so, then every button that may lose its caption does so.
enum class RibbonShrink
{
    Never,
    ToSmall,
    ToIconOnly,
    ToSmallThenIconOnly
};

enum class QuickAccessToolbarPosition
{
    AboveRibbon,
    BelowRibbon
};
