#pragma once

#include <QString>

#include <atomic>
#include <chrono>

// What a caller may ask of one fetch beyond the fixed limits of UpdateSettings.
struct DownloadOptions
{
    // Largest body accepted, in bytes; 0 accepts any size.
    qint64 maxBytes = 0;
    // Longest the whole fetch may take; 0 sets no limit.
    std::chrono::milliseconds totalLimit{0};
    // Set from another thread to end a running fetch (it then fails).
    const std::atomic<bool>* abort = nullptr;

    // The version file and the kit list: capped in size and in time.
    static DownloadOptions smallFile();
    // A kit file: capped in size; its time is bounded by the rate floor alone.
    static DownloadOptions kitFile();
};

// Fetches url into targetPath and blocks until the transfer has ended. True only
// when the whole body was fetched and stored; any failure (no server, an HTTP
// error status, a target that cannot be written, a time or size limit, a rate that
// stays below UpdateSettings' floor, a refused
// address or redirect, an abort) yields false, and a file already at targetPath
// is then left as it was. Callable from any thread.
//
// Only https:// addresses are fetched, with the server's certificate verified;
// plain http:// only from a loopback host (a local mirror or a test server).
bool DownloadToFile(const QString& url, const QString& targetPath,
                    const DownloadOptions& options = {}) noexcept;

// Whether url may be fetched at all: https:// to any host, http:// to
// localhost, 127.0.0.0/8 or ::1 only.
bool isPermittedUpdateUrl(const QString& url);
