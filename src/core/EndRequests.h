#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Requests to end the program that come from outside it: SIGTERM (sent at logout,
// at shutdown and by a service manager), SIGHUP (its terminal went away), SIGINT
// (Ctrl+C) and the desktop session's end. Each is turned into one call of onEnd on
// the user-interface thread, so it ends the program the way the program's own
// Exit does, with everything saved. One instance at a time; the signals get their
// default treatment back when it is destroyed.
class EndRequests : public QObject
{
    Q_OBJECT
public:
    explicit EndRequests(std::function<void()> onEnd, QObject* parent = nullptr);
    ~EndRequests() override;

private:
    void takeSignal();

    std::function<void()> m_onEnd;
    QSocketNotifier* m_notifier = nullptr;
};
