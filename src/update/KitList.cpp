#include "KitList.h"

#include "DownloadToFile.h"
#include "UpdateServer.h"
#include "UpdateSettings.h"
#include "core/TextCodec8.h"

QStringList splitKitList(const QString& text)
{
    // By hand: a name holding a byte that is not valid in the system's encoding is
    // carried as a lone surrogate, which a regular expression refuses to look at.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\r' && text.at(i) != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // The piece after a final break (or the whole of an empty text) is no line.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

bool isPlainFolderName(const QString& versionText)
{
    return isPlainFileName(UpdateSettings::VersionFolderPrefix + versionText);
}

QString kitFolderPath(const QString& programFolder)
{
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';
    return folder + UpdateSettings::KitFolderName;
}

QString versionFolderPath(const QString& programFolder, const QString& newVersion)
{
    return kitFilePath(kitFolderPath(programFolder),
                       UpdateSettings::VersionFolderPrefix + newVersion);
}

QString kitFilePath(const QString& versionFolder, const QString& name)
{
    return versionFolder + u'/' + name;
}

FetchedKitList fetchKitList(const QString& tempFolder)
{
    const QString path = tempFolder + UpdateSettings::KitListTempFile;
    const QString url =
        UpdateServer::resourceUrl(UpdateSettings::UpdateBaseUrl(), UpdateSettings::KitListFileName);

    FetchedKitList result;
    result.fetched = DownloadToFile(url, path, DownloadOptions::smallFile());
    if (result.fetched)
        result.names = splitKitList(decode8(UpdateServer::readFetchedFile(path)));
    return result;
}
