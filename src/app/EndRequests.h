#pragma once

#include <QObject>

#include <functional>

class QSessionManager;
class QSocketNotifier;

// Requests to end the program that come from outside it: SIGTERM (sent at logout,
// at shutdown and by a service manager), SIGHUP (its terminal went away) and SIGINT
// (Ctrl+C). Each is turned into one call of onEnd on the user-interface thread, so
// it ends the program the way the program's own Exit does, with everything saved.
//
// An X session manager instead asks first for the work to be saved (at logout, and
// at its checkpoints while the session goes on) and later, at logout, for the end.
// The request to save is one call of onSave, which saves what Exit saves and
// throws when it cannot; the program goes on, as the manager expects, until the
// manager's end request closes it as Exit does. A failed save is told to the manager,
// and reported to the user (stopping the logout) when the manager grants a turn.
//
// One instance at a time; the signals get their default treatment back when it is
// destroyed.
class EndRequests : public QObject
{
    Q_OBJECT
public:
    EndRequests(std::function<void()> onEnd, std::function<void()> onSave,
                QObject* parent = nullptr);
    ~EndRequests() override;

private:
    void takeSignal();
    void commitData(QSessionManager& manager);

    std::function<void()> m_onEnd;
    std::function<void()> m_onSave;
    QSocketNotifier* m_notifier = nullptr;
};
