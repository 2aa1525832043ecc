#include "T1.h"

#include "DownloadToFile.h"
#include "KitList.h"
#include "UpdateServer.h"
#include "UpdateSettings.h"

T1::T1(const QStringList& kitList, const QString& versionFolder, QObject* parent)
    : QThread(parent)
    , m_kitList(kitList)
    , m_versionFolder(versionFolder)
    , m_baseUrl(UpdateSettings::UpdateBaseUrl())
{}

T1::~T1()
{
    abort();
    wait();
    m_finished.load(std::memory_order_acquire);
}

void T1::abort()
{
    m_abort.store(true);
}

void T1::run()
{
    // QThread::wait() joins through futexes that ThreadSanitizer cannot follow; this
    // release, paired with the acquire in the destructor, shows it the same order.
    struct Finished
    {
        std::atomic<bool>& flag;
        ~Finished() { flag.store(true, std::memory_order_release); }
    } finished{m_finished};
    downloadKit();
}

void T1::downloadKit()
{
    const int n = int(m_kitList.size());
    DownloadOptions options = DownloadOptions::kitFile();
    options.abort = &m_abort;

    for (const QString& name : m_kitList) {
        if (m_abort.load())
            return;
        emit maximumRequested(n);
        emit activityTextRequested(UpdateSettings::DownloadingText + name);
        const bool stored =
            isPlainFileName(name) && DownloadToFile(UpdateServer::kitFileUrl(m_baseUrl, name),
                                                    kitFilePath(m_versionFolder, name), options);
        // The launcher is ending: whatever would still be handed over is dropped.
        if (m_abort.load())
            return;
        emit advanceRequested();
        if (!stored)
            return;
    }
    if (!m_abort.load())
        emit timerStartRequested();
}
