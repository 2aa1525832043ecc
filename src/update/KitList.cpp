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

namespace {
// Characters Windows does not allow in a file name, besides the separators.
bool isForbiddenCharacter(char16_t c)
{
    switch (c) {
    case u'/':
    case u'\\':
    case u':':
    case u'<':
    case u'>':
    case u'"':
    case u'|':
    case u'?':
    case u'*':
        return true;
    default:
        return false;
    }
}

// C0 and C1 controls and the bidirectional formatting characters: the name is
// shown in the activity bar, where an override would show another name than the
// one stored ("setup\u202Eexe.txt" shows as "setuptxt.exe").
bool isControlCharacter(char16_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return true;
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Windows opens a device instead of a file for these names, with any extension
// and with blanks before it: "nul.tar.gz" and "CON .txt" are the console and the
// null device. The superscript digits count as digits there.
bool isReservedDeviceName(const QString& name)
{
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList devices{QStringLiteral("CON"),    QStringLiteral("PRN"),
                                     QStringLiteral("AUX"),    QStringLiteral("NUL"),
                                     QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (devices.contains(stem))
        return true;
    if (stem.size() != 4 ||
        !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))) {
        return false;
    }
    const char16_t digit = stem.at(3).unicode();
    return (digit >= u'0' && digit <= u'9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3;
}
} // namespace

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Windows drops a final dot or blank when it stores a name, so the file would
    // land under another name than the one asked for.
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    for (const QChar c : name) {
        if (isForbiddenCharacter(c.unicode()) || isControlCharacter(c.unicode()))
            return false;
    }
    return !isReservedDeviceName(name);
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
