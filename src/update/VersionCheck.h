#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

struct VersionCheckResult
{
    // The version file was fetched into the temporary folder.
    bool fetched = false;
    // The whole fetched text; empty when nothing was fetched.
    QString fileText;
    // The first line of fileText, up to the first CR or LF, nothing trimmed.
    QString newVersion;
    // The first line differs from the own version, byte for byte.
    bool differs = false;
};

// The text before the first CR or LF, without it; the whole text if it has none.
QString firstLine(const QString& text);

// The version check on a thread of its own, so that the window it reports to is on screen and
// usable while the update server is asked, however long the server takes to answer or to fail.
// finished() comes in the thread the check belongs to. Destroying a check that has not finished
// ends its transfer (within a tenth of a second) and waits for its thread; nothing is reported
// then.
class BackgroundVersionCheck : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~BackgroundVersionCheck() override;

    // Starts checkVersion(tempFolder, ownVersion); once per check, later calls do nothing.
    void start(const QString& tempFolder, const QString& ownVersion);

    // Once finished() has come: what the check found, and whether reading the fetched
    // file threw (result().fetched is true then). rethrowError() throws what it threw.
    const VersionCheckResult& result() const { return m_result; }
    bool failed() const { return bool(m_error); }
    void rethrowError() const;

Q_SIGNALS:
    void finished();

private:
    std::atomic<bool> m_abort{false};
    std::thread m_thread;
    VersionCheckResult m_result;
    std::exception_ptr m_error;
};

// Fetches the version file into tempFolder + "BRNVtemp.txt" and compares its first
// line with ownVersion. onFetched learns whether the fetch worked before the file is
// read, so the caller can show that even when reading then throws Error. Setting abort
// (from another thread) ends the transfer; the fetch has failed then.
VersionCheckResult checkVersion(const QString& tempFolder, const QString& ownVersion,
                                const std::function<void(bool fetched)>& onFetched = {},
                                const std::atomic<bool>* abort = nullptr);
