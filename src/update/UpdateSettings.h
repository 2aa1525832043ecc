#pragma once

#include <QString>

#include <chrono>

// Every fixed setting of the online update in one table: where the server lies,
// the names of what is fetched and where it lands, and how long a fetch may take.
namespace UpdateSettings {

// Server files, relative to the base address.
inline const QString VersionFileName = QStringLiteral("VER.txt");
inline const QString KitListFileName = QStringLiteral("Upgrade.txt");
inline const QString KitServerFolder = QStringLiteral("UPGRADE/");

// Files in the user's temporary folder that receive the two text files.
inline const QString VersionTempFile = QStringLiteral("BRNVtemp.txt");
inline const QString KitListTempFile = QStringLiteral("tempVERS.QZ");

// Where a kit is stored: <program folder>/Kit/v.<new version>/<name>.
inline const QString KitFolderName = QStringLiteral("Kit");
inline const QString VersionFolderPrefix = QStringLiteral("v.");

// Texts of the upgrade window's activity bar.
inline const QString DownloadingText = QStringLiteral("Se descarca ");
inline const QString NothingToDownloadText = QStringLiteral("Nimic de descarcat");
inline const QString InvalidVersionText = QStringLiteral("Versiune invalida pe server");

// How long a fetch may take. The version check and the kit list are small files a
// user waits for (the globe, the upgrade window), so a dead or silent server must
// cost only a few seconds there, while a slow but live download of a large kit file
// must be allowed to go on.
struct Limits
{
    // Name lookup and connection together.
    std::chrono::milliseconds connect{5000};
    // A transfer slower than stallBytesPerSecond for this long has stalled.
    std::chrono::seconds stall{10};
    long stallBytesPerSecond = 1;
    // The whole fetch of the version file or the kit list; kit files have none.
    std::chrono::milliseconds smallFileTotal{5000};
    // The version file and the kit list are read whole into memory: a server must
    // not be able to fill the memory or the disk through them.
    qint64 smallFileMaxBytes = 64 * 1024;
    // A fetch that averages fewer than floorBytesPerSecond over any floorWindow is
    // given up. The stall limit above ends a server that has stopped; this one ends
    // a server that drips a few bytes a second, which would otherwise keep the
    // download worker running for ever. 1 KiB/s is a sixth of a dial-up line's
    // speed, so a real kit on a slow line does not meet it.
    long floorBytesPerSecond = 1024;
    std::chrono::seconds floorWindow{60};
    // The largest kit file stored: far above any kit (an installer of the launcher
    // is a few MB), but a server cannot fill the disk with an endless body.
    qint64 kitFileMaxBytes = qint64(1) << 30;
};

Limits limits();
// Tests shorten the limits so a silent server ends a test quickly.
void setLimits(const Limits& limits);

// The folder address on the update server, ending in "/". Built in from the
// STARTORA_UPDATE_BASE_URL build setting; tests point it at a local server.
QString UpdateBaseUrl();
void setUpdateBaseUrl(const QString& url);

// A PEM file of the certificates to trust instead of the system's; tests trust
// their own server this way. Empty (the launcher's case): the system's.
QString trustedCertificates();
void setTrustedCertificates(const QString& pemFile);

} // namespace UpdateSettings
