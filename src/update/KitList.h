#pragma once

#include <QString>
#include <QStringList>

// The kit list's lines: CR, LF and CR LF each end a line, an empty line gives an
// empty name, a final break adds none, and nothing is trimmed.
QStringList splitKitList(const QString& text);

// A name that stays inside the folder it is stored in and that every system can
// store as it stands: not empty, not "." or "..", without "/", "\", ":" (a drive or
// a stream), without the other characters Windows refuses (<>"|?*), without control
// characters (C0, C1) and bidirectional formatting characters, not ending in a dot
// or a blank, and not one of Windows' device names (CON, NUL, COM1..., with or
// without an extension).
bool isPlainFileName(const QString& name);
// Whether "v." + versionText is such a name, so the version folder stays inside
// the kit folder.
bool isPlainFolderName(const QString& versionText);

// <programFolder>Kit/v.<newVersion>; programFolder may end with a separator or not.
QString versionFolderPath(const QString& programFolder, const QString& newVersion);
QString kitFolderPath(const QString& programFolder);
// versionFolder + separator + name.
QString kitFilePath(const QString& versionFolder, const QString& name);

struct FetchedKitList
{
    bool fetched = false;
    QStringList names;
};

// Fetches the kit list into tempFolder + "tempVERS.QZ" and splits it; throws Error
// when the fetched file cannot be read.
FetchedKitList fetchKitList(const QString& tempFolder);
