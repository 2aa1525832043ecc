#include "KitList.h"

#include "DownloadToFile.h"
#include "UpdateServer.h"
#include "UpdateSettings.h"

#include <QRegularExpression>

QStringList splitKitList(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // The piece after a final break (or the whole of an empty text) is no line.
    if (lines.last().isEmpty())
        lines.removeLast();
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
        result.names = splitKitList(QString::fromLocal8Bit(UpdateServer::readFetchedFile(path)));
    return result;
}
