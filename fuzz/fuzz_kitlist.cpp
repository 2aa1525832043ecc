// The kit list comes from the update server. Each of its names becomes a file in the version
// folder, and the version text from the server becomes a folder in the kit folder, so a name
// that passes the checks must not lead anywhere else, whatever the server sends.

#include "FuzzCheck.h"

#include "update/KitList.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// A Windows-style program folder: on Windows both "/" and "\" separate, so both are checked.
const QString ProgramFolder = QStringLiteral("C:\\Startora\\");

QString cleaned(const QString& path)
{
    return QDir::cleanPath(QString(path).replace(u'\\', u'/'));
}

// path names something strictly inside folder once "." and ".." are resolved.
bool staysInside(const QString& folder, const QString& path)
{
    const QString root = cleaned(folder) + u'/';
    const QString clean = cleaned(path);
    return clean.size() > root.size() && clean.startsWith(root) &&
           !clean.sliced(root.size()).contains(u'/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fetched file is decoded as the update does it.
    const QString text = QString::fromLocal8Bit(fuzzBytes(data, size));
    const QStringList names = splitKitList(text);

    // The names are the lines of the text, in order, nothing lost and nothing added.
    static const QRegularExpression otherBreaks(QStringLiteral("\r\n|\r"));
    QString normalised = text;
    normalised.replace(otherBreaks, QStringLiteral("\n"));
    QString rejoined = names.join(u'\n');
    if (!normalised.isEmpty() && normalised.endsWith(u'\n'))
        rejoined += u'\n';
    FUZZ_CHECK(rejoined == normalised);

    const QString kitFolder = kitFolderPath(ProgramFolder);
    for (const QString& name : names) {
        FUZZ_CHECK(!name.contains(u'\r') && !name.contains(u'\n'));
        // Any line may come as the first line of the version file, so each is tried as a
        // version text as well as a kit file name.
        if (isPlainFileName(name))
            FUZZ_CHECK(staysInside(kitFolder, kitFilePath(kitFolder, name)));
        if (isPlainFolderName(name)) {
            const QString versionFolder = versionFolderPath(ProgramFolder, name);
            FUZZ_CHECK(staysInside(kitFolder, versionFolder));
            if (isPlainFileName(name))
                FUZZ_CHECK(staysInside(versionFolder, kitFilePath(versionFolder, name)));
        }
    }
    return 0;
}
