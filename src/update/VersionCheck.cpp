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

VersionPrefetch::VersionPrefetch(const QString& tempFolder)
    : m_url(versionFileUrl())
    , m_path(tempFolder + UpdateSettings::VersionTempFile)
{
    m_fetched = std::async(std::launch::async, [url = m_url, path = m_path] {
        try {
            return DownloadToFile(url, path, DownloadOptions::smallFile());
        } catch (...) {
            return false;
        }
    });
}

VersionPrefetch::~VersionPrefetch()
{
    if (m_fetched.valid())
        m_fetched.wait();
}

std::optional<bool> VersionPrefetch::take(const QString& url, const QString& path)
{
    if (!m_fetched.valid())
        return std::nullopt;
    const bool fetched = m_fetched.get();
    if (url != m_url || path != m_path)
        return std::nullopt;
    return fetched;
}

VersionCheckResult checkVersion(const QString& tempFolder, const QString& ownVersion,
                                const std::function<void(bool fetched)>& onFetched,
                                VersionPrefetch* prefetch)
{
    const QString path = tempFolder + UpdateSettings::VersionTempFile;
    const QString url = versionFileUrl();

    VersionCheckResult result;
    // A transfer made for another address or file has ended by now (take() waits),
    // so it cannot overwrite the file of this one.
    const std::optional<bool> prefetched = prefetch ? prefetch->take(url, path) : std::nullopt;
    result.fetched =
        prefetched ? *prefetched : DownloadToFile(url, path, DownloadOptions::smallFile());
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
