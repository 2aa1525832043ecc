#include "FilePlace.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString withSeparator(QString folder)
{
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}
} // namespace

namespace FilePlace {

Choice choose(const QString& programFolder, const QString& userFolder,
              const std::function<bool(const QString&)>& canWrite)
{
    Choice choice;
    if (canWrite(programFolder)) {
        choice.folder = withSeparator(programFolder);
        return choice;
    }
    choice.folder = withSeparator(userFolder);
    choice.perUser = true;
    QDir().mkpath(choice.folder);
    choice.firstUse = true;
    for (const char* name : FileNames) {
        if (QFile::exists(choice.folder + QLatin1String(name)))
            choice.firstUse = false;
    }
    for (const char* name : FileNames) {
        const QString own = choice.folder + QLatin1String(name);
        const QString shipped = withSeparator(programFolder) + QLatin1String(name);
        // On Windows "Setup.dat" and "setup.dat" are one file: the second name finds it copied.
        // The copy is the user's to change: a copy keeps the permissions of the shipped file,
        // which in a folder nobody may write is often read-only itself.
        if (!QFile::exists(own) && QFile::exists(shipped) && QFile::copy(shipped, own))
            QFile::setPermissions(own, QFile::permissions(own) | QFile::ReadOwner |
                                           QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    return choice;
}

Choice choose(const QString& programFolder)
{
    return choose(programFolder, userFolder(), &FilePlace::canWrite);
}

bool canWrite(const QString& folder)
{
    QTemporaryFile probe(withSeparator(folder) + QStringLiteral(".startora-write-test-XXXXXX"));
    return probe.open();
}

QString userFolder()
{
    // No organisation name is set, so this is <local application data>/Startora.
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString notice(const QString& programFolder, const Choice& choice)
{
    return QStringLiteral("Dosarul programului nu poate fi scris:\n%1\n\n"
                          "Legaturile (Setup.dat), schema de culori (config.ini) si kiturile "
                          "descarcate (Kit) se pastreaza de acum in dosarul dumneavoastra:\n%2")
        .arg(QDir::toNativeSeparators(programFolder), QDir::toNativeSeparators(choice.folder));
}

} // namespace FilePlace
