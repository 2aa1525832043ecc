#include "StuckResolver.h"
#include "TestServer.h"
#include "update/DownloadToFile.h"
#include "update/UpdateSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <httplib.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A self-signed certificate for 127.0.0.1 and its key.
bool makeCertificate(const QString& openssl, const QString& certificate, const QString& key)
{
    QProcess make;
    make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                         "-keyout", key, "-out", certificate});
    return make.waitForFinished(30000) && make.exitStatus() == QProcess::NormalExit &&
           make.exitCode() == 0;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class TestDownloadToFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void permittedUrl_data();
    void permittedUrl();
    void replacesTargetOnlyOnSuccess_data();
    void replacesTargetOnlyOnSuccess();
    void unwritableTarget_data();
    void unwritableTarget();
    void unreachableServer();
    void redirects_data();
    void redirects();
    void redirectsFromHttps_data();
    void redirectsFromHttps();
    void redirectChainJudgedHopByHop_data();
    void redirectChainJudgedHopByHop();
    void certificateIsVerified();
    void silentServerEndsAtLimit_data();
    void silentServerEndsAtLimit();
    void rateFloor_data();
    void rateFloor();
    void abortEndsRunningTransfer();
    void stuckNameLookup_data();
    void stuckNameLookup();
    void concurrentDownloads();

private:
    // A certificate for 127.0.0.1 and its key, made once; null without openssl.
    std::unique_ptr<QTemporaryDir> m_certificates;
    std::unique_ptr<QTemporaryDir> m_temp;
    QDir m_dir;
    UpdateSettings::Limits m_defaultLimits;
};

void TestDownloadToFile::initTestCase()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        return;
    m_certificates = std::make_unique<QTemporaryDir>();
    QVERIFY(makeCertificate(openssl, m_certificates->filePath(QStringLiteral("cert.pem")),
                            m_certificates->filePath(QStringLiteral("key.pem"))));
}

void TestDownloadToFile::init()
{
    // A fresh folder for each case, so no case sees another's files.
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_dir = QDir(m_temp->path());
    m_defaultLimits = UpdateSettings::limits();
}

void TestDownloadToFile::cleanup()
{
    StuckResolver::release();
    UpdateSettings::setLimits(m_defaultLimits);
    UpdateSettings::setTrustedCertificates({});
}

void TestDownloadToFile::permittedUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("permitted");

    QTest::newRow("https") << "https://updates.example.com/startora/VER.txt" << true;
    QTest::newRow("https upper case scheme") << "HTTPS://updates.example.com/x" << true;
    QTest::newRow("http loopback") << "http://127.0.0.1:8080/VER.txt" << true;
    QTest::newRow("http other loopback") << "http://127.45.6.7/x" << true;
    QTest::newRow("http short loopback") << "http://127.1/x" << true;
    QTest::newRow("http localhost") << "http://localhost:1234/x" << true;
    QTest::newRow("http ::1") << "http://[::1]:1234/x" << true;
    QTest::newRow("http remote") << "http://updates.example.com/VER.txt" << false;
    QTest::newRow("http private address") << "http://10.0.0.1/VER.txt" << false;
    QTest::newRow("http 128.x") << "http://128.0.0.1/x" << false;
    QTest::newRow("http any address") << "http://0.0.0.0:1234/x" << false;
    QTest::newRow("http mapped IPv6") << "http://[::ffff:127.0.0.1]:1234/x" << false;
    QTest::newRow("loopback as subdomain") << "http://127.0.0.1.example.com/x" << false;
    QTest::newRow("localhost as subdomain") << "http://localhost.example.com/x" << false;
    QTest::newRow("loopback in user info") << "http://127.0.0.1@example.com/x" << false;
    QTest::newRow("loopback in fragment") << "http://example.com#@127.0.0.1/x" << false;
    QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("no scheme") << "127.0.0.1/x" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDownloadToFile::permittedUrl()
{
    QFETCH(QString, url);
    QFETCH(bool, permitted);
    QCOMPARE(isPermittedUpdateUrl(url), permitted);
}

void TestDownloadToFile::replacesTargetOnlyOnSuccess_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("chunked");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<bool>("stored");

    const QByteArray binary("a\0b\r\n\xff\r", 7);
    QTest::newRow("text") << 200 << QByteArray("2.03\r\nmore") << false << qint64(0) << true;
    QTest::newRow("bytes kept exactly") << 200 << binary << false << qint64(0) << true;
    QTest::newRow("empty body") << 200 << QByteArray() << false << qint64(0) << true;
    QTest::newRow("chunked") << 200 << QByteArray(1000, 'c') << true << qint64(0) << true;
    QTest::newRow("exactly at the cap")
        << 200 << QByteArray(64, 'x') << false << qint64(64) << true;
    QTest::newRow("over the cap") << 200 << QByteArray(65, 'x') << false << qint64(64) << false;
    QTest::newRow("over the cap, chunked")
        << 200 << QByteArray(1000, 'x') << true << qint64(64) << false;
    QTest::newRow("not found") << 404 << QByteArray("gone") << false << qint64(0) << false;
    QTest::newRow("server error") << 500 << QByteArray("oops") << false << qint64(0) << false;
    QTest::newRow("forbidden") << 403 << QByteArray() << false << qint64(0) << false;
    QTest::newRow("not modified") << 304 << QByteArray() << false << qint64(0) << false;
}

void TestDownloadToFile::replacesTargetOnlyOnSuccess()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, chunked);
    QFETCH(qint64, maxBytes);
    QFETCH(bool, stored);

    TestServer server;
    QVERIFY(server.isRunning());
    TestServer::Response response;
    response.status = status;
    response.body = body.toStdString();
    response.chunked = chunked;
    server.set("/file", response);

    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    writeFile(target, "older");
    DownloadOptions options;
    options.maxBytes = maxBytes;

    QCOMPARE(DownloadToFile(server.baseUrl() + "file", target, options), stored);
    QCOMPARE(readAll(target), stored ? body : QByteArray("older"));
    // Neither way is a temporary file left beside the target.
    QCOMPARE(m_dir.entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("target.txt")});
}

void TestDownloadToFile::unwritableTarget_data()
{
    QTest::addColumn<QString>("relativeTarget");
    QTest::newRow("missing folder") << "missing/target.txt";
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("folder with trailing separator") << "folder/";
}

void TestDownloadToFile::unwritableTarget()
{
    QFETCH(QString, relativeTarget);
    TestServer server;
    server.setBody("/file", "content");
    QVERIFY(m_dir.mkdir(QStringLiteral("folder")));

    QVERIFY(!DownloadToFile(server.baseUrl() + "file", m_dir.filePath(relativeTarget)));
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("folder"))).isDir());
    QVERIFY(QDir(m_dir.filePath(QStringLiteral("folder")))
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestDownloadToFile::unreachableServer()
{
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!DownloadToFile(QStringLiteral("http://127.0.0.1:%1/VER.txt").arg(closedPort()), target,
                            DownloadOptions::smallFile()));
    QVERIFY2(clock.elapsed() < 2000, "a refused connection fails at once");
    QVERIFY(!QFile::exists(target));
}

void TestDownloadToFile::redirects_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("requested");

    const QStringList followed{"/start", "/final"};
    const QStringList refused{"/start"};
    // %1 is this server's port.
    QTest::newRow("to loopback http") << "http://127.0.0.1:%1/final" << true << followed;
    QTest::newRow("to localhost") << "http://localhost:%1/final" << true << followed;
    QTest::newRow("relative") << "/final" << true << followed;
    QTest::newRow("to ftp") << "ftp://127.0.0.1:%1/final" << false << refused;
    QTest::newRow("to file") << "file:///etc/hostname" << false << refused;
    QTest::newRow("to http remote")
        << QStringLiteral("http://updates") + StuckResolver::Domain + "/final" << false << refused;
    // Both reach this very server, but are not among the loopback names we accept:
    // the refused hop must not be asked for at all.
    QTest::newRow("to 0.0.0.0") << "http://0.0.0.0:%1/final" << false << refused;
    QTest::newRow("to mapped IPv6") << "http://[::ffff:127.0.0.1]:%1/final" << false << refused;
    QTest::newRow("to itself, forever")
        << "/start" << false << QStringList(6, QStringLiteral("/start"));
}

void TestDownloadToFile::redirects()
{
    QFETCH(QString, location);
    QFETCH(bool, stored);
    QFETCH(QStringList, requested);

    TestServer server;
    server.setRedirect("/start",
                       location.replace("%1", QString::number(server.port())).toStdString());
    server.setBody("/final", "final content");
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    writeFile(target, "older");
    const int lookups = StuckResolver::started();

    QCOMPARE(DownloadToFile(server.baseUrl() + "start", target, DownloadOptions::smallFile()),
             stored);
    QCOMPARE(readAll(target), stored ? QByteArray("final content") : QByteArray("older"));
    QCOMPARE(server.requests(), requested);
    // A remote host is not even looked up.
    QCOMPARE(StuckResolver::started(), lookups);
}

void TestDownloadToFile::redirectsFromHttps_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("stored");

    // %1 is the https server's port, %2 the plain http server's.
    QTest::newRow("https to https") << "https://127.0.0.1:%1/final" << true;
    QTest::newRow("https to loopback http") << "http://127.0.0.1:%2/final" << false;
    QTest::newRow("https to localhost http") << "http://localhost:%2/final" << false;
}

// Once on https, a fetch never steps down to plain http, not even to a loopback
// mirror, and the plain server is never asked.
void TestDownloadToFile::redirectsFromHttps()
{
    QFETCH(QString, location);
    QFETCH(bool, stored);

    if (!m_certificates)
        QSKIP("openssl is needed to make a certificate");
    const QString certificate = m_certificates->filePath(QStringLiteral("cert.pem"));
    const QString key = m_certificates->filePath(QStringLiteral("key.pem"));
    UpdateSettings::setTrustedCertificates(certificate);

    TestServer tls(certificate, key);
    QVERIFY(tls.isRunning());
    TestServer plain;
    location = location.arg(tls.port()).arg(plain.port());
    tls.setRedirect("/start", location.toStdString());
    tls.setBody("/final", "from https");
    plain.setBody("/final", "from http");

    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    writeFile(target, "older");
    QCOMPARE(DownloadToFile(tls.baseUrl() + "start", target, DownloadOptions::smallFile()), stored);
    QCOMPARE(readAll(target), stored ? QByteArray("from https") : QByteArray("older"));
    QCOMPARE(plain.requests(), QStringList{});
}

void TestDownloadToFile::redirectChainJudgedHopByHop_data()
{
    QTest::addColumn<QString>("firstHop");
    QTest::addColumn<QString>("secondHop");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QStringList>("plainRequests");

    // Every chain starts on the plain server's /start; %1 is the https server's port, %2 the
    // plain one's.
    QTest::newRow("http, https, back to http")
        << "https://127.0.0.1:%1/middle"
        << "http://127.0.0.1:%2/final" << QByteArray() << QStringList{"/start"};
    QTest::newRow("http, https, https")
        << "https://127.0.0.1:%1/middle"
        << "https://127.0.0.1:%1/final" << QByteArray("from https") << QStringList{"/start"};
    QTest::newRow("http, http, https") << "http://127.0.0.1:%2/middle"
                                       << "https://127.0.0.1:%1/final" << QByteArray("from https")
                                       << QStringList{"/start", "/middle"};
}

// A hop is judged against the hop before it: once a chain has reached https, it cannot step
// down to plain http again, even though the chain began on http.
void TestDownloadToFile::redirectChainJudgedHopByHop()
{
    QFETCH(QString, firstHop);
    QFETCH(QString, secondHop);
    QFETCH(QByteArray, stored);
    QFETCH(QStringList, plainRequests);

    if (!m_certificates)
        QSKIP("openssl is needed to make a certificate");
    const QString certificate = m_certificates->filePath(QStringLiteral("cert.pem"));
    UpdateSettings::setTrustedCertificates(certificate);
    TestServer tls(certificate, m_certificates->filePath(QStringLiteral("key.pem")));
    QVERIFY(tls.isRunning());
    TestServer plain;
    const auto hop = [&](const QString& location) {
        return QString(location)
            .replace(QLatin1String("%1"), QString::number(tls.port()))
            .replace(QLatin1String("%2"), QString::number(plain.port()))
            .toStdString();
    };
    plain.setRedirect("/start", hop(firstHop));
    plain.setRedirect("/middle", hop(secondHop));
    tls.setRedirect("/middle", hop(secondHop));
    plain.setBody("/final", "from http");
    tls.setBody("/final", "from https");

    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    writeFile(target, "older");
    QCOMPARE(DownloadToFile(plain.baseUrl() + "start", target, DownloadOptions::smallFile()),
             !stored.isEmpty());
    QCOMPARE(readAll(target), stored.isEmpty() ? QByteArray("older") : stored);
    QCOMPARE(plain.requests(), plainRequests);
}

void TestDownloadToFile::certificateIsVerified()
{
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
    QSKIP("the local TLS server needs cpp-httplib built with OpenSSL");
#else
    if (!m_certificates)
        QSKIP("openssl is needed to make a certificate");
    const QString certificate = m_certificates->filePath(QStringLiteral("cert.pem"));
    const QString key = m_certificates->filePath(QStringLiteral("key.pem"));

    TestServer tls(certificate, key);
    QVERIFY(tls.isRunning());
    tls.setBody("/VER.txt", "2.03");

    // The server answers a client that does not check; ours must refuse it.
    httplib::SSLClient unchecked("127.0.0.1", tls.port());
    unchecked.enable_server_certificate_verification(false);
    const auto answer = unchecked.Get("/VER.txt");
    QVERIFY(answer);
    QCOMPARE(answer->body, std::string("2.03"));

    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    QVERIFY(!DownloadToFile(tls.baseUrl() + "VER.txt", target));
    QVERIFY(!QFile::exists(target));

    // Nor does a loopback mirror's redirect get around the check.
    TestServer plain;
    plain.setRedirect("/VER.txt", (tls.baseUrl() + "VER.txt").toStdString());
    QVERIFY(!DownloadToFile(plain.baseUrl() + "VER.txt", target));
    QVERIFY(!QFile::exists(target));
#endif
}

void TestDownloadToFile::silentServerEndsAtLimit_data()
{
    QTest::addColumn<bool>("smallFile");
    QTest::newRow("version file: total limit") << true;
    QTest::newRow("kit file: stall limit") << false;
}

void TestDownloadToFile::silentServerEndsAtLimit()
{
    QFETCH(bool, smallFile);
    UpdateSettings::Limits limits;
    limits.stall = 1s;
    limits.smallFileTotal = 500ms;
    if (smallFile)
        limits.stall = 60s;
    UpdateSettings::setLimits(limits);

    SilentServer silent;
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!DownloadToFile(silent.baseUrl() + "VER.txt", target,
                            smallFile ? DownloadOptions::smallFile() : DownloadOptions{}));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!QFile::exists(target));
}

void TestDownloadToFile::rateFloor_data()
{
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<bool>("stored");

    // With a floor of 1000 bytes a second over one second. The two slow servers never stall
    // (a byte comes at least every half second), and would finish after 12 and 10 seconds.
    QTest::newRow("drips below the floor") << 16 << 50 << 4000 << false;
    QTest::newRow("bursts that average below the floor") << 300 << 500 << 6000 << false;
    QTest::newRow("steady far above the floor, longer than the window")
        << 1000 << 50 << 40000 << true;
}

// A kit file that trickles in is given up, so a hostile or broken server cannot keep the
// download worker running for ever; a fetch that keeps above the floor is unharmed.
void TestDownloadToFile::rateFloor()
{
    QFETCH(int, chunkBytes);
    QFETCH(int, pauseMs);
    QFETCH(int, bodyBytes);
    QFETCH(bool, stored);

    UpdateSettings::Limits limits;
    limits.floorBytesPerSecond = 1000;
    limits.floorWindow = 1s;
    UpdateSettings::setLimits(limits);

    TestServer server;
    TestServer::Response response;
    response.body = std::string(size_t(bodyBytes), 'k');
    response.chunked = true;
    response.chunkBytes = size_t(chunkBytes);
    response.chunkPause = std::chrono::milliseconds(pauseMs);
    server.set("/kit.exe", response);

    const QString target = m_dir.filePath(QStringLiteral("kit.exe"));
    writeFile(target, "older");
    QCOMPARE(DownloadToFile(server.baseUrl() + "kit.exe", target, DownloadOptions::kitFile()),
             stored);
    QCOMPARE(readAll(target), stored ? QByteArray(bodyBytes, 'k') : QByteArray("older"));
}

void TestDownloadToFile::abortEndsRunningTransfer()
{
    TestServer server;
    server.setHeld("/big", "never sent");
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    writeFile(target, "older");

    std::atomic<bool> abort{false};
    DownloadOptions options;
    options.abort = &abort;
    std::atomic<bool> result{true};
    std::thread worker([&] { result = DownloadToFile(server.baseUrl() + "big", target, options); });
    QTRY_COMPARE(server.waiting(), 1);

    QElapsedTimer clock;
    clock.start();
    abort = true;
    worker.join();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!result);
    QCOMPARE(readAll(target), QByteArray("older"));
}

void TestDownloadToFile::stuckNameLookup_data()
{
    QTest::addColumn<bool>("abortIt");
    QTest::newRow("version file: its time limit holds") << false;
    QTest::newRow("kit file: an abort ends it") << true;
}

// A name server that takes the question and never answers must cost no more than
// the fetch's own limit, and must not hold up an abort.
void TestDownloadToFile::stuckNameLookup()
{
#ifdef Q_OS_WIN
    QSKIP("a hanging lookup needs our own getaddrinfo() in front of the system's, which Windows "
          "programs cannot have");
#endif
    QFETCH(bool, abortIt);
    const QString target = m_dir.filePath(QStringLiteral("target.txt"));
    writeFile(target, "older");
    const QString url = QStringLiteral("https://updates") + StuckResolver::Domain + "/VER.txt";

    std::atomic<bool> abort{false};
    DownloadOptions options = abortIt ? DownloadOptions{} : DownloadOptions::smallFile();
    options.abort = &abort;
    std::atomic<bool> result{true};
    QElapsedTimer clock;
    clock.start();
    std::thread worker([&] { result = DownloadToFile(url, target, options); });
    auto joined = qScopeGuard([&] {
        StuckResolver::release();
        worker.join();
    });
    QTRY_COMPARE(StuckResolver::hanging(), 1);

    if (abortIt) {
        QElapsedTimer abortClock;
        abortClock.start();
        abort = true;
        worker.join();
        joined.dismiss();
        QVERIFY2(abortClock.elapsed() < 1000, qPrintable(QString::number(abortClock.elapsed())));
    } else {
        worker.join();
        joined.dismiss();
        const qint64 limit = UpdateSettings::limits().smallFileTotal.count();
        QVERIFY2(clock.elapsed() < limit + 3000, qPrintable(QString::number(clock.elapsed())));
    }
    QVERIFY(!result);
    QCOMPARE(readAll(target), QByteArray("older"));
}

void TestDownloadToFile::concurrentDownloads()
{
    TestServer server;
    for (int i = 0; i < 4; ++i)
        server.setBody("/f" + std::to_string(i), std::string(100000, char('a' + i)));

    std::vector<std::thread> threads;
    std::atomic<int> stored{0};
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            if (DownloadToFile(server.baseUrl() + "f" + QString::number(i),
                               m_dir.filePath("f" + QString::number(i))))
                ++stored;
        });
    }
    for (auto& thread : threads)
        thread.join();
    QCOMPARE(stored.load(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(readAll(m_dir.filePath("f" + QString::number(i))),
                 QByteArray(100000, char('a' + i)));
}

QTEST_GUILESS_MAIN(TestDownloadToFile)
#include "tst_downloadtofile.moc"
