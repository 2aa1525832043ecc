#include "OsServices.h"

#include "TextCodec8.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString withSeparator(QString folder)
{
    folder = QDir::toNativeSeparators(folder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

#ifdef Q_OS_UNIX
// A private folder must be ours, a real folder (not a link planted in its place)
// and closed to everyone else.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st
    {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

bool isSharedFolder(const QByteArray& path)
{
    struct stat st
    {};
    if (::stat(path.constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IWOTH) != 0 || st.st_uid != ::getuid();
}
#endif
} // namespace

namespace OsServices {

QString programFolder()
{
    if (!programFolderOverride().isEmpty())
        return withSeparator(programFolderOverride());
    return withSeparator(QCoreApplication::applicationDirPath());
}

void setProgramFolderOverride(const QString& folder)
{
    programFolderOverride() = folder;
}

QString tempFolder()
{
    const QString base = QDir::tempPath();
#ifdef Q_OS_UNIX
    const QByteArray baseBytes = QFile::encodeName(base);
    if (isSharedFolder(baseBytes)) {
        const QString own = base + QStringLiteral("/startora-%1").arg(::getuid());
        const QByteArray ownBytes = QFile::encodeName(own);
        if (::mkdir(ownBytes.constData(), 0700) == 0 || errno == EEXIST) {
            if (isPrivateFolder(ownBytes))
                return withSeparator(own);
        }
        // Someone else holds that name: keep to the user's own cache folder.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                              QStringLiteral("/tmp");
        QDir().mkpath(cache);
        ::chmod(QFile::encodeName(cache).constData(), 0700);
        return withSeparator(cache);
    }
#endif
    return withSeparator(base);
}

bool createFolder(const QString& path)
{
#ifdef Q_OS_UNIX
    // Under its own bytes: Qt's file names would put a replacement in place of a
    // byte that is not valid UTF-8 (a version text from another code page).
    return ::mkdir(encode8(path).constData(), 0777) == 0;
#else
    return QDir().mkdir(path);
#endif
}

bool fileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QString joinRelative(std::initializer_list<QString> parts)
{
    QString joined;
    for (const QString& part : parts) {
        if (!joined.isEmpty())
            joined += QDir::separator();
        joined += part;
    }
    return joined;
}

} // namespace OsServices
