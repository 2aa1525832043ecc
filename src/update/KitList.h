#pragma once

#include <QString>
#include <QStringList>

// The kit list's lines: CR, LF and CR LF each end a line, an empty line gives an
// empty name, a final break adds none, and nothing is trimmed.
QStringList splitKitList(const QString& text);

// A name that stays inside the folder it is stored in: not empty, not "." or "..",
// without "/", "\", ":" (a drive or a stream) and without control characters.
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
