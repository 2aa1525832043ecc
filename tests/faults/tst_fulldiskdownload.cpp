#include "update/DownloadToFile.h"
#include "update/TestServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/resource.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes writing past `bytes` of any file fail with EFBIG, as a full disk does, for as long as it
// lives. Nothing but the download may write a file meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        m_active = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        rlimit limited = m_saved;
        limited.rlim_cur = rlim_t(bytes);
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
    void (*m_handler)(int) = nullptr;
};

} // namespace

// A download onto a disk that fills up part-way.
class TestFullDiskDownload : public QObject
{
    Q_OBJECT

private slots:
    void fullDiskKeepsOldFile_data();
    void fullDiskKeepsOldFile();
};

void TestFullDiskDownload::fullDiskKeepsOldFile_data()
{
    QTest::addColumn<int>("bodySize");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<qint64>("limit");

    // Qt buffers up to 16 KiB before writing: a small body fails only when the buffer is written
    // out at the end, a large one already while it arrives.
    QTest::newRow("small body, no room") << 1000 << false << qint64(0);
    QTest::newRow("small body, half") << 1000 << false << qint64(500);
    QTest::newRow("small body, all but a byte") << 1000 << false << qint64(999);
    QTest::newRow("small body, just enough") << 1000 << false << qint64(1000);
    QTest::newRow("chunked small body, half") << 1000 << true << qint64(500);
    QTest::newRow("large body, half") << 100000 << false << qint64(50000);
    QTest::newRow("large body, all but a byte") << 100000 << false << qint64(99999);
    QTest::newRow("chunked large body, half") << 100000 << true << qint64(50000);
    QTest::newRow("large body, just enough") << 100000 << false << qint64(100000);
}

void TestFullDiskDownload::fullDiskKeepsOldFile()
{
    QFETCH(int, bodySize);
    QFETCH(bool, chunked);
    QFETCH(qint64, limit);

    TestServer server;
    QVERIFY(server.isRunning());
    QByteArray body(bodySize, '\0');
    for (int i = 0; i < bodySize; ++i)
        body[i] = char('a' + i % 26);
    TestServer::Response response;
    response.body = body.toStdString();
    response.chunked = chunked;
    server.set("/file", response);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("VER.txt"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("2.01\r\n"), qint64(6));
    }

    bool stored = false;
    {
        const FileSizeLimit full(limit);
        QVERIFY(full.isActive());
        stored = DownloadToFile(server.baseUrl() + QStringLiteral("file"), target);
    }

    const bool fits = limit >= bodySize;
    QCOMPARE(stored, fits);
    QCOMPARE(readAll(target), fits ? body : QByteArray("2.01\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"VER.txt"});
}

QTEST_GUILESS_MAIN(TestFullDiskDownload)
#include "tst_fulldiskdownload.moc"
