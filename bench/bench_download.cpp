// Downloads a large file from a server in this same program with DownloadToFile
// and prints the throughput and the peak memory. The body must stream to disk:
// the peak stays near the program's own size however large the file is.

#include "update/DownloadToFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {
// The process's peak resident memory in KiB, from /proc (0 where there is none).
long peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A /proc file reports no size, so it is read whole rather than line by line.
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 256;
    const qint64 size = megabytes * 1024 * 1024;

    // Generated on the fly in 64 KiB pieces, so the server holds no copy either.
    httplib::Server server;
    server.Get("/UPGRADE/big.bin", [size](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(size_t(size), "application/octet-stream",
                                      [](size_t offset, size_t length, httplib::DataSink& sink) {
                                          static const std::string piece(64 * 1024, 'k');
                                          const size_t n = std::min(
                                              length, piece.size() - offset % piece.size());
                                          return sink.write(piece.data(), n);
                                      });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "no port for the local server\n");
        return 1;
    }
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("big.bin"));
    const long peakBefore = peakMemoryKiB();
    QElapsedTimer clock;
    clock.start();
    const bool stored =
        DownloadToFile(QStringLiteral("http://127.0.0.1:%1/UPGRADE/big.bin").arg(port), target);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const long peakAfter = peakMemoryKiB();

    server.stop();
    serving.join();

    const qint64 written = QFileInfo(target).size();
    std::printf("downloaded     %lld MiB, %s\n", written / (1024 * 1024),
                stored && written == size ? "complete" : "FAILED");
    std::printf("time           %.2f s\n", seconds);
    std::printf("throughput     %.1f MiB/s\n", seconds > 0 ? megabytes / seconds : 0.0);
    std::printf("peak memory    %ld KiB before, %ld KiB after (VmHWM)\n", peakBefore, peakAfter);
    return stored && written == size ? 0 : 1;
}
