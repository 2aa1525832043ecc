#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QWidget;
class RibbonCommand;
class RibbonKeyTipBadge;
class RibbonKeyTipHost;

// Keyboard access to the ribbon. Pressing and releasing Alt alone in the ribbon's window
// shows key tips on the tabs (and the application button and the quick access toolbar);
// typing a tab's tip opens the tab and shows the tips of its commands; typing a command's
// tip triggers it. Esc steps back a level (from a tab's commands to the tabs, then out); a
// click or another window hides the tips.
//
// Key events go to the focused widget, not to the window, so the filter sits on the
// application and keeps to events for the ribbon's own windows.
class RibbonKeyTips : public QObject
{
    Q_OBJECT

public:
    explicit RibbonKeyTips(RibbonKeyTipHost& ribbon);
    ~RibbonKeyTips() override;

    void show();
    void hide();
    bool isShown() const { return m_level != Level::None; }
    // The tip shown for a command (fixed or assigned), empty while it shows none.
    QString keyTipOf(const RibbonCommand* command) const;

    // Completes a set of key tips: keeps the fixed ones and gives every empty entry a tip
    // drawn from its caption where possible. No tip of the result is a prefix of another,
    // so a typed tip is never ambiguous.
    static QStringList assign(const QStringList& fixedTips, const QStringList& captions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Level
    {
        None,
        Tabs,
        Commands
    };
    struct Target
    {
        QPointer<QWidget> anchor;
        QPoint point; // where the badge goes, in the anchor's coordinates
        Qt::Alignment alignment = Qt::AlignCenter; // which part of the badge meets the point
        QString fixedTip;
        QString caption;
        QString tip;
        QPointer<RibbonCommand> command;
        int tab = -1;
        bool applicationButton = false;
        bool enabled = true;
    };

    QList<Target> tabLevelTargets() const;
    QList<Target> commandLevelTargets() const;
    void showTargets(Level level, QList<Target> targets);
    void clearBadges();
    void refreshBadges();
    void type(QChar key);
    void activate(const Target& target);
    void stepBack();
    bool concerns(QObject* watched) const;
    void hideGroupsPopup();

    RibbonKeyTipHost& m_ribbon;
    QWidget* m_ribbonWidget;
    Level m_level = Level::None;
    QList<Target> m_targets;
    QList<QPointer<RibbonKeyTipBadge>> m_badges;
    QString m_typed;
    bool m_altAlone = false;
};
