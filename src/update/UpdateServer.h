#pragma once

#include <QByteArray>
#include <QString>

// Addresses on the update server and the files fetched from it.
namespace UpdateServer {

// baseUrl + name, the name's own 8-bit bytes percent-encoded as one path segment,
// so that no kit name can reach outside its folder on the server or add a query.
QString resourceUrl(const QString& baseUrl, const QString& name);
// baseUrl + "UPGRADE/" + the encoded name.
QString kitFileUrl(const QString& baseUrl, const QString& name);

// The bytes of a file that was just fetched; throws Error when it cannot be read.
QByteArray readFetchedFile(const QString& path);

} // namespace UpdateServer
