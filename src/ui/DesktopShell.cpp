#include "DesktopShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
bool isAddress(const QString& target)
{
    static const QStringList schemes{QStringLiteral("http:"), QStringLiteral("https:"),
                                     QStringLiteral("mailto:")};
    for (const QString& scheme : schemes) {
        if (target.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
} // namespace

bool DesktopShell::isExecutable(const QString& target)
{
    if (isAddress(target))
        return false;
    const QFileInfo info(target);
#ifdef Q_OS_WIN
    return info.isFile() && info.suffix().compare(QStringLiteral("exe"), Qt::CaseInsensitive) == 0;
#else
    return info.isFile() && info.isExecutable();
#endif
}

bool DesktopShell::open(const QString& target)
{
    if (target.isEmpty())
        return false;
    if (isExecutable(target)) {
        // The program is the target itself, never a command line: nothing in the
        // text can add arguments or a second command. It is started by the absolute
        // path that was judged above: a bare name would otherwise be looked up on
        // PATH and not in the current folder.
        return QProcess::startDetached(QFileInfo(target).absoluteFilePath(), {},
                                       QDir::currentPath());
    }
    const QUrl url = isAddress(target) ? QUrl(target) : QUrl::fromLocalFile(target);
    return QDesktopServices::openUrl(url);
}
