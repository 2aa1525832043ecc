// Downloads a large file from a server in this same program with DownloadToFile,
// and the same file with the curl program, in alternating rounds of one run, and
// prints both throughputs (medians), their ratio and the peak memory of each. The
// body must stream to disk: the peak stays near the program's own size however
// large the file is.
//
//     bench_download [MiB [rounds]]        (default: 256 MiB, 3 rounds)

#include "update/DownloadToFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void flushToDisk(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        ::fdatasync(file.handle());
}

// Runs the curl program on the address into target; its peak memory in KiB, or -1.
long runCurl(const QByteArray& url, const QByteArray& target)
{
    const char* argv[] = {"curl",          "-sS",  "--fail", "-o", target.constData(),
                          url.constData(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "curl", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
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

    const int rounds = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 3;
    const QString url = QStringLiteral("http://127.0.0.1:%1/UPGRADE/big.bin").arg(port);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("big.bin"));
    const QString curlTarget = folder.filePath(QStringLiteral("curl.bin"));
    const long peakBefore = peakMemoryKiB();
    std::vector<double> ours, theirs;
    long curlPeak = 0;
    bool complete = true;
    for (int round = 0; round < rounds && complete; ++round) {
        // Each round starts with nothing waiting to be written back, and curl's file is
        // flushed to disk in its time as DownloadToFile flushes its own before the rename.
        ::sync();
        QElapsedTimer clock;
        clock.start();
        const long peak = runCurl(url.toUtf8(), QFile::encodeName(curlTarget));
        flushToDisk(curlTarget);
        theirs.push_back(clock.nsecsElapsed() / 1e9);
        complete = peak >= 0 && QFileInfo(curlTarget).size() == size;
        curlPeak = std::max(curlPeak, peak);
        QFile::remove(curlTarget);

        ::sync();
        clock.restart();
        const bool stored = DownloadToFile(url, target);
        ours.push_back(clock.nsecsElapsed() / 1e9);
        complete = complete && stored && QFileInfo(target).size() == size;
        QFile::remove(target);
    }
    const long peakAfter = peakMemoryKiB();

    server.stop();
    serving.join();

    if (!complete) {
        std::printf("a download FAILED or came out incomplete\n");
        return 1;
    }
    const double oursMiBs = megabytes / median(ours);
    const double curlMiBs = megabytes / median(theirs);
    std::printf("%lld MiB from a local server, median of %d alternating rounds\n", megabytes,
                rounds);
    std::printf("DownloadToFile %8.1f MiB/s   peak memory %ld KiB before, %ld KiB after (VmHWM,"
                " server included)\n",
                oursMiBs, peakBefore, peakAfter);
    std::printf("curl           %8.1f MiB/s   peak memory %ld KiB (its own process; file flushed"
                " to disk)\n",
                curlMiBs, curlPeak);
    std::printf("ratio          %.2fx curl\n", oursMiBs / curlMiBs);
    return 0;
}
