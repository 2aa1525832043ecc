#include "VersionCheck.h"

#include "DownloadToFile.h"
#include "UpdateServer.h"
#include "UpdateSettings.h"
#include "core/TextCodec8.h"

namespace {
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

VersionCheckResult checkVersion(const QString& tempFolder, const QString& ownVersion,
                                const std::function<void(bool fetched)>& onFetched)
{
    const QString path = tempFolder + UpdateSettings::VersionTempFile;
    const QString url =
        UpdateServer::resourceUrl(UpdateSettings::UpdateBaseUrl(), UpdateSettings::VersionFileName);

    VersionCheckResult result;
    result.fetched = DownloadToFile(url, path, DownloadOptions::smallFile());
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
