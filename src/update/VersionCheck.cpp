#include "VersionCheck.h"

#include "DownloadToFile.h"
#include "UpdateServer.h"
#include "UpdateSettings.h"
#include "core/TextCodec8.h"

namespace {
QString versionFileUrl()
{
    return UpdateServer::resourceUrl(UpdateSettings::UpdateBaseUrl(),
                                     UpdateSettings::VersionFileName);
}

template <typename Text> Text untilLineBreak(const Text& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\r' || text.at(i) == '\n')
            return text.left(i);
    }
    return text;
}
} // namespace

QString firstLine(const QString& text)
{
    return untilLineBreak(text);
}

BackgroundVersionCheck::~BackgroundVersionCheck()
{
    if (m_thread.joinable()) {
        m_abort = true;
        m_thread.join();
    }
}

void BackgroundVersionCheck::start(const QString& tempFolder, const QString& ownVersion)
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this, tempFolder, ownVersion] {
        VersionCheckResult result;
        std::exception_ptr error;
        try {
            result = checkVersion(
                tempFolder, ownVersion, [&result](bool fetched) { result.fetched = fetched; },
                &m_abort);
        } catch (...) {
            error = std::current_exception();
        }
        // Delivered in this object's thread; dropped with the object if it is destroyed
        // first (its destructor waits for this thread, so the object is alive here).
        QMetaObject::invokeMethod(
            this,
            [this, result, error] {
                m_result = result;
                m_error = error;
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundVersionCheck::rethrowError() const
{
    if (m_error)
        std::rethrow_exception(m_error);
}

VersionCheckResult checkVersion(const QString& tempFolder, const QString& ownVersion,
                                const std::function<void(bool fetched)>& onFetched,
                                const std::atomic<bool>* abort)
{
    const QString path = tempFolder + UpdateSettings::VersionTempFile;
    const QString url = versionFileUrl();

    VersionCheckResult result;
    DownloadOptions options = DownloadOptions::smallFile();
    options.abort = abort;
    result.fetched = DownloadToFile(url, path, options);
    if (onFetched)
        onFetched(result.fetched);
    if (!result.fetched)
        return result;

    const QByteArray bytes = UpdateServer::readFetchedFile(path);
    const QByteArray firstBytes = untilLineBreak(bytes);
    result.fileText = decode8(bytes);
    result.newVersion = decode8(firstBytes);
    // Compared as the bytes on disk.
    result.differs = firstBytes != encode8(ownVersion);
    return result;
}
