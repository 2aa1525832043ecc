// Times the list file with catalogues far larger than an office holds, to show that loading
// stays n log n: write a file of N links, load it into the catalogue, write the catalogue back.
//
//     bench_listfile [N...]        (default: 1000 100000 1000000)

#include "catalogue/ListFile.h"
#include "catalogue/VirtualTable.h"
#include "core/Errors.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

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

QCollator userCollator()
{
    // Under the C locale a collator compares code points, which would flatter the figures.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return QCollator(locale);
}

int run(qsizetype count, const QDir& folder, const QCollator& collator)
{
    const QString readPath = folder.filePath(QStringLiteral("setup.dat"));
    const QString writePath = folder.filePath(QStringLiteral("Setup.dat"));
    QElapsedTimer timer;

    timer.start();
    const QByteArray bytes = makeListFile(count);
    QFile file(readPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(readPath));
        return 1;
    }
    file.close();
    const qint64 generateMs = timer.restart();

    VirtualTable table(collator);
    readListFile(readPath, table);
    const qint64 loadMs = timer.restart();

    writeListFile(writePath, table);
    const qint64 saveMs = timer.restart();

    if (table.recordCount() != count || QFileInfo(writePath).size() != bytes.size()) {
        std::fprintf(stderr, "%lld links: the catalogue does not match the file\n",
                     static_cast<long long>(count));
        return 1;
    }
    std::printf("%9lld links %8.1f MB   generate+write %7lld ms   load %7lld ms   save %7lld ms\n",
                static_cast<long long>(count), double(bytes.size()) / (1024 * 1024),
                static_cast<long long>(generateMs), static_cast<long long>(loadMs),
                static_cast<long long>(saveMs));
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
    const QCollator collator = userCollator();
    std::printf("collation: %s\n", qPrintable(collator.locale().name()));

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
