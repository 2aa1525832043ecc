#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {
constexpr auto RequestPattern = "show-*";
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_lock(QDir(folder).filePath(QStringLiteral("instance.lock")))
{
    // A lock is taken from another copy only when that copy's process is gone, never for its
    // age: a launcher may run for days.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::requestFolder() const
{
    return QDir(m_folder).filePath(QStringLiteral("requests"));
}

SingleInstance::Claim SingleInstance::claim()
{
    if (!QDir().mkpath(requestFolder()))
        return Claim::Unchecked;
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError)
            return Claim::Unchecked;
        // A lock that names this very process was left by an earlier one that had the same
        // process id (Windows hands out low ids again after a restart, Wine after its server
        // ended): its holder is gone, though a process of that id and name runs.
        qint64 holder = 0;
        QString host, application;
        if (!m_lock.getLockInfo(&holder, &host, &application) ||
            holder != QCoreApplication::applicationPid() || !m_lock.removeStaleLockFile() ||
            !m_lock.tryLock(0)) {
            return Claim::Running;
        }
    }
    m_watcher = new QFileSystemWatcher(QStringList{requestFolder()}, this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SingleInstance::takeRequests);
    // A copy started between the lock and the watch left its request before anyone watched.
    QTimer::singleShot(0, this, &SingleInstance::takeRequests);
    return Claim::First;
}

bool SingleInstance::askRunningToShow(std::chrono::milliseconds wait)
{
    // A name of its own per request: two later starts at once must not meet in one file.
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    const QDir folder(requestFolder());
    // Made under another name and renamed once closed: the running copy sees only closed
    // requests, which Windows lets it remove.
    QFile making(folder.filePath(QStringLiteral("making-") + name));
    if (!making.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    making.close();
    QFile request(folder.filePath(QStringLiteral("show-") + name));
    if (!making.rename(request.fileName())) {
        making.remove();
        return false;
    }
    // The running copy removes the request once its window has been brought forward. No event
    // loop runs here (the file system watcher of another copy is what hears us), so the file
    // is looked at a few times a second.
    QDeadlineTimer deadline(wait);
    while (request.exists() && !deadline.hasExpired())
        QThread::msleep(20);
    return true;
}

void SingleInstance::takeRequests()
{
    QDir folder(requestFolder());
    const QStringList requests =
        folder.entryList(QStringList{QLatin1String(RequestPattern)}, QDir::Files | QDir::Hidden);
    if (requests.isEmpty())
        return;
    // Answered before the requests are removed: the copy that asked waits for their removal,
    // and its leave to bring a window to the front lasts only as long as it runs.
    Q_EMIT showRequested();
    for (const QString& request : requests)
        folder.remove(request);
}

QString SingleInstance::defaultFolder()
{
#ifdef Q_OS_WIN
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("instance"));
#else
    // Per user and per session; Qt makes it private to the user (or falls back to a private
    // folder in /tmp when the session has none).
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("startora"));
#endif
}
