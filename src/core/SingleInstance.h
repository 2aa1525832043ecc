#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

class QFileSystemWatcher;

// One launcher per user. Two copies would each save their own catalogue at close, and the
// copy that closes last would silently drop the links added in the other. A later start
// therefore asks the running copy to come to the front and ends.
//
// The running copy holds a lock file in a per-user folder; the lock names its process, so a
// copy that crashed does not keep the next start out. A later copy asks by leaving a request
// file in the same folder, which the running copy watches. Both are plain files on purpose:
// they need nothing but the file system, on Linux as on Windows, and a folder of the user's
// own keeps other users' launchers apart.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim
    {
        // No other copy runs: this one goes on and hears the later starts.
        First,
        // Another copy runs and holds the lock.
        Running,
        // The folder cannot be used (not writable): this copy goes on without the check,
        // since refusing to start would be worse than two copies.
        Unchecked
    };
    Claim claim();

    // Asks the running copy to show its window, and waits until it has (at most `wait`): the
    // copy the user has just started is the one the system lets bring a window to the front,
    // and it can hand that on only while it runs. False when the request could not be left;
    // a request not taken within the wait stays for the running copy to take later.
    bool askRunningToShow(std::chrono::milliseconds wait = std::chrono::seconds(5));

    // The user's own folder for the lock: the session's runtime folder on Linux (it is
    // emptied at logout), the local application data on Windows.
    static QString defaultFolder();

Q_SIGNALS:
    // A later start asked for the window. Requests left before this copy began watching
    // (between its claim and the first event loop) are delivered too.
    void showRequested();

private:
    void takeRequests();
    QString requestFolder() const;

    QString m_folder;
    QLockFile m_lock;
    QFileSystemWatcher* m_watcher = nullptr;
};
