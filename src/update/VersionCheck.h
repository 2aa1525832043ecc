#pragma once

#include <QString>

#include <functional>
#include <future>
#include <optional>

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

// The version file's transfer, started on a thread of its own as soon as the program
// starts, so that the wait for the server overlaps the building of the windows.
// The check still happens where it always did: checkVersion() waits for the
// transfer and reads the file then. Destroying it waits for the transfer too.
class VersionPrefetch
{
public:
    // Starts fetching the server's version file into tempFolder + "BRNVtemp.txt".
    explicit VersionPrefetch(const QString& tempFolder);
    ~VersionPrefetch();
    VersionPrefetch(const VersionPrefetch&) = delete;
    VersionPrefetch& operator=(const VersionPrefetch&) = delete;

    // Whether the transfer worked, once it has ended, if it fetched from url into
    // path; nothing when it was made for another address or file, or already taken.
    std::optional<bool> take(const QString& url, const QString& path);

private:
    QString m_url;
    QString m_path;
    std::future<bool> m_fetched;
};

// Fetches the version file into tempFolder + "BRNVtemp.txt" and compares its first
// line with ownVersion. onFetched learns whether the fetch worked before the file is
// read, so the caller can show that even when reading then throws Error. With a
// prefetch for the same file, its transfer stands for the fetch.
VersionCheckResult checkVersion(const QString& tempFolder, const QString& ownVersion,
                                const std::function<void(bool fetched)>& onFetched = {},
                                VersionPrefetch* prefetch = nullptr);
