#include "UpdateSettings.h"

#include <QMutex>
#include <QMutexLocker>

#ifndef STARTORA_UPDATE_BASE_URL
#error "STARTORA_UPDATE_BASE_URL must be set by the build"
#endif

namespace {
// Read from the download worker as well as the user-interface thread.
struct Current
{
    QMutex mutex;
    UpdateSettings::Limits limits;
    QString baseUrl = QStringLiteral(STARTORA_UPDATE_BASE_URL);
    QString trustedCertificates;
};

Current& current()
{
    static Current c;
    return c;
}
} // namespace

namespace UpdateSettings {

Limits limits()
{
    QMutexLocker lock(&current().mutex);
    return current().limits;
}

void setLimits(const Limits& limits)
{
    QMutexLocker lock(&current().mutex);
    current().limits = limits;
}

QString UpdateBaseUrl()
{
    QMutexLocker lock(&current().mutex);
    return current().baseUrl;
}

void setUpdateBaseUrl(const QString& url)
{
    QMutexLocker lock(&current().mutex);
    current().baseUrl = url;
}

QString trustedCertificates()
{
    QMutexLocker lock(&current().mutex);
    return current().trustedCertificates;
}

void setTrustedCertificates(const QString& pemFile)
{
    QMutexLocker lock(&current().mutex);
    current().trustedCertificates = pemFile;
}

} // namespace UpdateSettings
