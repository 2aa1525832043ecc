// Times the list file with catalogues far larger than an office holds, beside the system's
// sort on the same file in the same run: write a file of N links, then, in alternating rounds,
// sort it by its second field with `sort -s -t';' -k2,2` under the same locale, load it into the
// catalogue (read, parse, order) and write the catalogue back. Prints the medians and the
// ratios of load+order to sort and of save to load.
//
//     bench_listfile [N...]        (default: 1000 100000 1000000)
//
// The collation is the user's locale; under the C locale, Romanian (the launcher's users'),
// which must then be installed for sort too (locale -a).

#include "catalogue/ListFile.h"
#include "catalogue/VirtualTable.h"
#include "core/Errors.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

namespace {

// Labels repeat, as versions do across installations, and mix case and punctuation so that the
// collator does real work.
QByteArray makeListFile(qsizetype count)
{
    QRandomGenerator random(20240229);
    static const char* const suffixes[] = {"", "-beta", " RC", "a", "B"};
    QByteArray bytes;
    bytes.reserve(count * 96);
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 major = random.bounded(40);
        const quint32 minor = random.bounded(1000);
        const char* suffix = suffixes[random.bounded(5)];
        bytes += "Firma " + QByteArray::number(i) + ';';
        bytes += QByteArray::number(major) + '.' + QByteArray::number(minor) + suffix + ';';
        bytes += "D:\\Kaldoria\\Date\\F" + QByteArray::number(i) + ';';
        bytes += "D:\\Kaldoria\\v" + QByteArray::number(major) + "\\prog.exe;";
        bytes += "\\\\server\\netdir;\r\n";
    }
    return bytes;
}

QLocale userLocale()
{
    // Under the C locale a collator compares code points, which would flatter the figures.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Romanian, QLocale::Romania);
    return locale;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

int run(qsizetype count, const QDir& folder, const QCollator& collator)
{
    // A folder per size: the reader prefers an earlier run's "Setup.dat" to "setup.dat".
    const QString sub = QString::number(count);
    if (!folder.mkpath(sub)) {
        std::fprintf(stderr, "cannot create a folder in %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QDir here(folder.filePath(sub));
    const QString readPath = here.filePath(QStringLiteral("setup.dat"));
    const QString writePath = here.filePath(QStringLiteral("Setup.dat"));
    const QString sortedPath = here.filePath(QStringLiteral("sorted.txt"));

    const QByteArray bytes = makeListFile(count);
    QFile file(readPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(readPath));
        return 1;
    }
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"),
                       collator.locale().name() + QStringLiteral(".UTF-8"));
    const int rounds = count >= 1000000 ? 3 : 5;
    std::vector<double> sortMs, loadMs, saveMs;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        QProcess sort;
        sort.setProcessEnvironment(environment);
        timer.start();
        sort.start(QStringLiteral("sort"),
                   {QStringLiteral("-s"), QStringLiteral("-t;"), QStringLiteral("-k2,2"), readPath,
                    QStringLiteral("-o"), sortedPath});
        if (!sort.waitForFinished(-1) || sort.exitCode() != 0) {
            std::fprintf(stderr, "sort failed: %s\n", sort.readAllStandardError().constData());
            return 1;
        }
        sortMs.push_back(msSince(timer));

        VirtualTable table(collator);
        timer.restart();
        readListFile(readPath, table);
        loadMs.push_back(msSince(timer));

        timer.restart();
        writeListFile(writePath, table);
        saveMs.push_back(msSince(timer));

        if (table.recordCount() != count || QFileInfo(writePath).size() != bytes.size()) {
            std::fprintf(stderr, "%lld links: the catalogue does not match the file\n",
                         static_cast<long long>(count));
            return 1;
        }
    }
    const double sortMedian = median(sortMs);
    const double loadMedian = median(loadMs);
    const double saveMedian = median(saveMs);
    std::printf("%9lld links %6.1f MB  sort %8.1f ms  load+order %8.1f ms (%.2fx sort)  "
                "save %7.1f ms (%.2fx load)\n",
                static_cast<long long>(count), double(bytes.size()) / (1024 * 1024), sortMedian,
                loadMedian, loadMedian / sortMedian, saveMedian, saveMedian / loadMedian);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    std::vector<qsizetype> counts;
    const QStringList arguments = app.arguments().mid(1);
    for (const QString& argument : arguments) {
        bool ok = false;
        const qsizetype count = argument.toLongLong(&ok);
        if (!ok || count < 0) {
            std::fprintf(stderr, "usage: bench_listfile [N...]\n");
            return 2;
        }
        counts.push_back(count);
    }
    if (counts.empty())
        counts = {1000, 100000, 1000000};

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    const QCollator collator(userLocale());
    std::printf("collation: %s for both; medians of alternating rounds (5, or 3 from 1M links)\n",
                qPrintable(collator.locale().name()));
    // Without the locale installed, sort would quietly compare bytes and look faster.
    const QByteArray sortLocale = collator.locale().name().toLatin1() + ".UTF-8";
    if (!std::setlocale(LC_COLLATE, sortLocale.constData())) {
        std::fprintf(stderr, "the locale %s is not installed for sort (locale -a)\n",
                     sortLocale.constData());
        return 2;
    }
    std::setlocale(LC_COLLATE, "");

    try {
        for (qsizetype count : counts) {
            if (const int failed = run(count, QDir(folder.path()), collator))
                return failed;
        }
    } catch (const Error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
