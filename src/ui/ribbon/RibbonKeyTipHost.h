#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QWidget;
class RibbonButton;
struct RibbonColors;

// What key tips need of the ribbon they serve: where its application button and tabs take a
// badge, which buttons its toolbar and current tab show, and the few steps a typed tip takes.
// The ribbon implements it; the key tips see nothing else of it.
class RibbonKeyTipHost
{
public:
    // Where a badge goes: a point of a widget and the part of the badge that meets it, with
    // the tip it always carries (may be empty) and the caption an assigned tip is drawn from.
    struct Spot
    {
        QWidget* anchor = nullptr;
        QPoint point;
        Qt::Alignment alignment = Qt::AlignCenter;
        QString fixedTip;
        QString caption;
    };

    // The ribbon itself: tips show and take keys only while it is visible and enabled, and
    // badges take its font.
    virtual QWidget* keyTipWidget() = 0;
    virtual const RibbonColors& keyTipColors() const = 0;
    // No anchor while the application button is not shown.
    virtual Spot applicationButtonSpot() const = 0;
    // Empty while the quick access toolbar is hidden.
    virtual QList<RibbonButton*> quickAccessButtons() const = 0;
    // One per tab, in order.
    virtual QList<Spot> tabSpots() const = 0;
    // Empty while no tab is current.
    virtual QList<RibbonButton*> currentTabButtons() const = 0;
    // The window that shows a minimised ribbon's groups.
    virtual QWidget* groupsPopup() const = 0;
    // Makes the tab current and shows its groups, in the pop-up while the ribbon is minimised.
    virtual void openTab(int index) = 0;
    virtual void showApplicationMenu() = 0;

protected:
    ~RibbonKeyTipHost() = default;
};
