#pragma once

#include "RibbonApplicationMenu.h"
#include "RibbonColors.h"
#include "RibbonCommand.h"
#include "RibbonGroup.h"
#include "RibbonKeyTipHost.h"
#include "RibbonScreenTip.h"
#include "RibbonTab.h"
#include "RibbonTypes.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QMenu;
class RibbonApplicationButton;
class RibbonButton;
class RibbonCaptionBar;
class RibbonFrameOverlay;
class RibbonKeyTips;
class RibbonPanelPopup;
class RibbonQuickAccessToolbar;
class RibbonSystemButton;
class RibbonTabBar;

// A ribbon for the top of a window: a row of tabs whose groups hold the commands, an
// application button with its menu, a quick access toolbar, a help button and key tips.
// It can also draw its window's caption and frame in place of the system's.
//
// The ribbon keeps its own height (it changes with the toolbar's place, the caption strip
// and minimising) and signals every resize; give it the full width of its window.
class Ribbon : public QWidget, private RibbonKeyTipHost
{
    Q_OBJECT

public:
    explicit Ribbon(QWidget* parent = nullptr);
    ~Ribbon() override;

    RibbonTab* addTab(const QString& caption, const QString& keyTip);
    QList<RibbonTab*> tabs() const { return m_tabs; }
    void setCurrentTab(int index);
    int currentTab() const { return m_current; }

    RibbonApplicationMenu* applicationMenu() { return m_menu; }
    void setApplicationButtonIcon(const QIcon& icon); // a 32x32 picture
    QAbstractButton* applicationButton();
    // Its key tip at the first level of key tips ("F" unless changed).
    void setApplicationButtonKeyTip(const QString& keyTip);
    QString applicationButtonKeyTip() const { return m_applicationKeyTip; }
    void showApplicationMenu() override;

    QAbstractButton* helpButton();
    void setHelpButtonScreenTip(const RibbonScreenTip& tip);
    RibbonScreenTip helpButtonScreenTip() const { return m_helpTip; }

    // Every part repaints in the new palette; until the first call the palette's colours are
    // unset.
    void setColors(const RibbonColors& colors);
    const RibbonColors& colors() const { return m_colors; }

    // On at first. While on, the ribbon's window loses its system frame and the ribbon draws
    // the caption strip and a 1-pixel frame; when off, the window gets its own flags back.
    // The window's flags are taken when the ribbon is placed in it (or when this is turned
    // on), so a host sets its flags before creating the ribbon.
    bool supportNonClientDrawing() const { return m_nonClient; }
    void setSupportNonClientDrawing(bool on);
    // The application button shows only while the ribbon draws the caption strip.
    bool isApplicationButtonVisible() const { return m_applicationButtonVisible; }
    void setApplicationButtonVisible(bool visible);

    bool isQuickAccessToolbarVisible() const { return m_toolbarVisible; }
    void setQuickAccessToolbarVisible(bool visible);
    QuickAccessToolbarPosition quickAccessToolbarPosition() const { return m_toolbarPosition; }
    void setQuickAccessToolbarPosition(QuickAccessToolbarPosition position);
    QList<RibbonCommand*> quickAccessToolbarCommands() const;
    void addToQuickAccessToolbar(RibbonCommand* command);
    void removeFromQuickAccessToolbar(RibbonCommand* command);

    // A minimised ribbon shows its tab row only; a click on a tab shows the groups in a
    // pop-up, a double click on a tab restores the ribbon.
    bool isMinimized() const { return m_minimized; }
    void setMinimized(bool minimized);

    void showKeyTips();
    void hideKeyTips();
    bool keyTipsShown() const;
    QString keyTipOf(RibbonCommand* command) const; // fixed or assigned, while shown

    // The ribbon's button of a command on a tab (tests); null when it has none.
    QAbstractButton* buttonFor(RibbonCommand* command) const;
    // The command's picture-only button on the quick access toolbar; null when absent.
    QAbstractButton* quickAccessToolbarButtonFor(RibbonCommand* command) const;
    // Builds the right-click menu for a command, or for no command (null). The menu lives
    // until the next one is built.
    QMenu* contextMenuFor(RibbonCommand* command);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void helpButtonClicked();
    // Every resize of the ribbon, height changes included.
    void resized();
    void quickAccessToolbarPositionChanged(QuickAccessToolbarPosition position);
    void currentTabChanged(int index);
    void minimizedChanged(bool minimized);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    struct Layout
    {
        QRect caption, toolbarRow, tabRow, panel, toolbarBar, applicationButton, toolbar;
        int height = 0;
    };

    Layout computeLayout(int width) const;
    void updateLayout();
    void placeChildren();
    bool applicationButtonShown() const;
    bool panelShown() const;
    void attachToWindow();
    void applyFrameMode();
    void showPanelPopup();
    void takeBackTab(RibbonTab* tab);
    void onTabClicked(int index);
    void popupContextMenu(RibbonCommand* command, const QPoint& globalPos);
    bool restoreOnSecondClick(const QPoint& globalPos);
    void dropStaleHover();

    // What the key tips reach of the ribbon.
    QWidget* keyTipWidget() override { return this; }
    const RibbonColors& keyTipColors() const override { return m_colors; }
    Spot applicationButtonSpot() const override;
    QList<RibbonButton*> quickAccessButtons() const override;
    QList<Spot> tabSpots() const override;
    QList<RibbonButton*> currentTabButtons() const override;
    QWidget* groupsPopup() const override;
    void openTab(int index) override;

    RibbonColors m_colors;
    QList<RibbonTab*> m_tabs;
    int m_current = -1;

    RibbonCaptionBar* m_captionBar;
    RibbonTabBar* m_tabBar;
    RibbonApplicationButton* m_applicationButton;
    RibbonApplicationMenu* m_menu;
    RibbonSystemButton* m_helpButton;
    RibbonQuickAccessToolbar* m_toolbar;
    RibbonPanelPopup* m_panelPopup;
    RibbonKeyTips* m_keyTips;
    QPointer<QMenu> m_contextMenu;
    QElapsedTimer m_popupOpenedByClick; // since a click on a tab opened the pop-up
    bool m_restoredBySecondClick = false;
    RibbonScreenTip m_helpTip;
    QString m_applicationKeyTip = QStringLiteral("F");

    bool m_nonClient = true;
    bool m_applicationButtonVisible = true;
    bool m_toolbarVisible = true;
    QuickAccessToolbarPosition m_toolbarPosition = QuickAccessToolbarPosition::AboveRibbon;
    bool m_minimized = false;

    QPointer<QWidget> m_window;           // the window whose events we watch
    QPointer<QWidget> m_frameHost;        // the window we took the frame from
    Qt::WindowFlags m_hostFlags;          // its flags before that
    QPointer<RibbonFrameOverlay> m_frame; // the frame we draw instead
};
