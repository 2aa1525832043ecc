#pragma once

#include <QString>

// The few operating-system services of the launcher, gathered once.
namespace OsServices {

// The running executable's folder, ending with the system's separator, so a file
// of the launcher is named by appending its bare name.
QString programFolder();
// Tests point the launcher at a folder of their own.
void setProgramFolderOverride(const QString& folder);

// The user's temporary folder, ending with the separator. Where the system's
// temporary folder is shared between users (as /tmp is) this is a private folder
// inside it, so the update's fixed file names cannot be planted by another user.
QString tempFolder();

// Creates one folder; an existing folder or a failure is not reported.
bool createFolder(const QString& path);

// True only for an existing entry that is not a folder.
bool fileExists(const QString& path);

// A relative path of the program's own ("FULLSAVE", "FULLSAVE.exe") joined with the
// system's separator.
QString joinRelative(std::initializer_list<QString> parts);

} // namespace OsServices
