#include "UpdateServer.h"

#include "UpdateSettings.h"
#include "core/Errors.h"
#include "core/TextCodec8.h"

#include <QDir>
#include <QFile>

namespace UpdateServer {

QString resourceUrl(const QString& baseUrl, const QString& name)
{
    return baseUrl + QString::fromLatin1(encode8(name).toPercentEncoding());
}

QString kitFileUrl(const QString& baseUrl, const QString& name)
{
    return resourceUrl(baseUrl + UpdateSettings::KitServerFolder, name);
}

QByteArray readFetchedFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Nu se poate citi fisierul \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Nu se poate citi fisierul \"%1\": %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

} // namespace UpdateServer
