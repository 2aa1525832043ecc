#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

// The upgrade's download worker: fetches each kit file in list order into the
// version folder on its own thread, and hands every bar update and the start of
// the closing timer to the window's thread through queued signals, in order.
// It stops at the first file that cannot be fetched or stored, and at a name
// that would leave the version folder, which it does not fetch.
class T1 : public QThread
{
    Q_OBJECT
public:
    // Works from copies: the list and the folder do not change while it runs.
    T1(const QStringList& kitList, const QString& versionFolder, QObject* parent = nullptr);
    // Aborts a running transfer and joins the thread.
    ~T1() override;

    // Ends the running transfer and lets the thread finish without handing over
    // anything more. Callable from any thread.
    void abort();

signals:
    void maximumRequested(int maximum);
    void activityTextRequested(const QString& text);
    void advanceRequested();
    void timerStartRequested();

protected:
    void run() override;

private:
    void downloadKit();

    const QStringList m_kitList;
    const QString m_versionFolder;
    const QString m_baseUrl;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_finished{false};
};
