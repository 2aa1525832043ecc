#pragma once

#include <QString>

#include <functional>

struct VersionCheckResult
{
    // The version file was fetched into the temporary folder.
    bool fetched = false;
    // The whole fetched text; empty when nothing was fetched.
    QString fileText;
    // The first line of fileText, up to the first CR or LF, nothing trimmed.
    QString newVersion;
    // The first line differs from the own version, byte for byte.
    bool differs = false;
};

// The text before the first CR or LF, without it; the whole text if it has none.
QString firstLine(const QString& text);

// Fetches the version file into tempFolder + "BRNVtemp.txt" and compares its first
// line with ownVersion. onFetched learns whether the fetch worked before the file is
// read, so the caller can show that even when reading then throws Error.
VersionCheckResult checkVersion(const QString& tempFolder, const QString& ownVersion,
                                const std::function<void(bool fetched)>& onFetched = {});
