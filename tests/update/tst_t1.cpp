#include "StuckResolver.h"
#include "TestServer.h"
#include "update/KitList.h"
#include "update/T1.h"
#include "update/UpdateSettings.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "TestFiles.h"

#include <memory>

namespace {
// Records what the worker hands over, on the thread that owns it, in order.
class Recorder : public QObject
{
public:
    explicit Recorder(T1* worker)
    {
        connect(worker, &T1::maximumRequested, this,
                [this](int n) { events << QStringLiteral("max %1").arg(n); });
        connect(worker, &T1::activityTextRequested, this,
                [this](const QString& text) { events << text; });
        connect(worker, &T1::advanceRequested, this,
                [this] { events << QStringLiteral("advance"); });
        connect(worker, &T1::timerStartRequested, this,
                [this] { events << QStringLiteral("timer"); });
    }
    QStringList events;
};

} // namespace

class TestT1 : public QObject
{
    Q_OBJECT
private slots:
    void downloadsInOrder_data();
    void downloadsInOrder();
    void hostileKitFile_data();
    void hostileKitFile();
    void cleanup()
    {
        StuckResolver::release();
        UpdateSettings::setLimits({});
    }
    void abortEndsPromptlyAndHandsOverNothing_data();
    void abortEndsPromptlyAndHandsOverNothing();
};

void TestT1::downloadsInOrder_data()
{
    QTest::addColumn<QStringList>("kit");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("requested");
    QTest::addColumn<QStringList>("stored");

    const QString a = QStringLiteral("Se descarca a.exe");
    const QString b = QStringLiteral("Se descarca b.txt");
    QTest::newRow("none: the timer at once")
        << QStringList{} << QStringList{"timer"} << QStringList{} << QStringList{};
    QTest::newRow("one") << QStringList{"a.exe"} << QStringList{"max 1", a, "advance", "timer"}
                         << QStringList{"/UPGRADE/a.exe"} << QStringList{"a.exe"};
    QTest::newRow("three, second missing")
        << QStringList{"a.exe", "missing", "b.txt"}
        << QStringList{"max 3", a, "advance", "max 3", "Se descarca missing", "advance"}
        << QStringList{"/UPGRADE/a.exe", "/UPGRADE/missing"} << QStringList{"a.exe"};
    QTest::newRow("name kept whole in the address")
        << QStringList{"a b#1.txt"}
        << QStringList{"max 1", "Se descarca a b#1.txt", "advance", "timer"}
        << QStringList{"/UPGRADE/a b#1.txt"} << QStringList{"a b#1.txt"};

    // A name that would leave the version folder, that Windows cannot store, or that would
    // show other text in the activity bar is not fetched, on any system; the worker stops
    // there as at a failed download.
    const QStringList unsafe{"sub/b.txt",
                             "",
                             "../b.txt",
                             "/abs/b.txt",
                             "C:b.txt",
                             "..",
                             "NUL",
                             "com1.txt",
                             "b?.txt",
                             "b.txt.",
                             "b.txt ",
                             QString("b") + QChar(0x85) + ".txt",
                             QString("b") + QChar(0x202e) + "txt.exe"};
    for (const QString& name : unsafe) {
        QTest::addRow("unsafe name '%s'", qPrintable(name))
            << QStringList{"a.exe", name, "b.txt"}
            << QStringList{"max 3", a, "advance", "max 3", "Se descarca " + name, "advance"}
            << QStringList{"/UPGRADE/a.exe"} << QStringList{"a.exe"};
    }
    QTest::newRow("blank line at the end: all stored, no timer")
        << QStringList{"a.exe", "b.txt", ""}
        << QStringList{"max 3",   a,       "advance",      "max 3",  b,
                       "advance", "max 3", "Se descarca ", "advance"}
        << QStringList{"/UPGRADE/a.exe", "/UPGRADE/b.txt"} << QStringList{"a.exe", "b.txt"};
}

void TestT1::downloadsInOrder()
{
    QFETCH(QStringList, kit);
    QFETCH(QStringList, events);
    QFETCH(QStringList, requested);
    QFETCH(QStringList, stored);

    TestServer server;
    for (const char* name : {"a.exe", "b.txt", "a b#1.txt", "sub/b.txt", "NUL", "com1.txt",
                             "b?.txt", "b.txt.", "b.txt ", "b\u0085.txt", "b\u202etxt.exe"})
        server.setBody(std::string("/UPGRADE/") + name, std::string("content of ") + name);
    server.setBody("/b.txt", "outside");
    UpdateSettings::setUpdateBaseUrl(server.baseUrl());

    // The program folder: the kit lies in Kit/v.2.03, with a neighbour to protect.
    QTemporaryDir root;
    const QString versionFolder = root.filePath(QStringLiteral("Kit/v.2.03"));
    QVERIFY(QDir().mkpath(versionFolder));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("Kit/v.2.03/sub"))));

    T1 worker(kit, versionFolder);
    Recorder recorder(&worker);
    worker.start();
    QVERIFY(worker.wait(10000));
    QTRY_COMPARE(recorder.events, events);
    QCOMPARE(server.requests(), requested);

    QStringList expected;
    for (const QString& name : stored)
        expected << QStringLiteral("Kit/v.2.03/") + name;
    QCOMPARE(filesBelow(root.path()), expected);
    for (const QString& name : stored) {
        QFile file(kitFilePath(versionFolder, name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "content of " + name.toUtf8());
    }
}

void TestT1::hostileKitFile_data()
{
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<int>("chunkPauseMs");
    QTest::addColumn<bool>("stored");

    // With a cap of 1000 bytes and a floor of 1000 bytes a second over one second.
    QTest::newRow("at the size cap") << 1000 << 0 << true;
    QTest::newRow("over the size cap") << 1001 << 0 << false;
    // 16 bytes every 50 ms, never silent long enough to stall: without the floor it would
    // take 12 seconds.
    QTest::newRow("drips below the floor") << 4000 << 50 << false;
}

// A server cannot hold the worker for ever nor fill the disk: the worker stalls at such a file
// as at any failed one.
void TestT1::hostileKitFile()
{
    QFETCH(int, bodyBytes);
    QFETCH(int, chunkPauseMs);
    QFETCH(bool, stored);

    UpdateSettings::Limits limits;
    limits.kitFileMaxBytes = 1000;
    limits.floorBytesPerSecond = 1000;
    limits.floorWindow = std::chrono::seconds(1);
    UpdateSettings::setLimits(limits);

    TestServer server;
    TestServer::Response response;
    response.body = std::string(size_t(bodyBytes), 'k');
    response.chunked = chunkPauseMs > 0;
    response.chunkPause = std::chrono::milliseconds(chunkPauseMs);
    server.set("/UPGRADE/kit.exe", response);
    server.setBody("/UPGRADE/b.txt", "b");
    UpdateSettings::setUpdateBaseUrl(server.baseUrl());
    QTemporaryDir root;

    T1 worker({"kit.exe", "b.txt"}, root.path());
    Recorder recorder(&worker);
    worker.start();
    QVERIFY(worker.wait(10000));
    QStringList events{"max 2", "Se descarca kit.exe", "advance"};
    QStringList files;
    if (stored) {
        events << QStringList{"max 2", "Se descarca b.txt", "advance", "timer"};
        files << QStringList{"b.txt", "kit.exe"};
    }
    QTRY_COMPARE(recorder.events, events);
    QCOMPARE(filesBelow(root.path()), files);
}

void TestT1::abortEndsPromptlyAndHandsOverNothing_data()
{
    QTest::addColumn<bool>("lookupHangs");
    QTest::newRow("server holds its answer") << false;
    QTest::newRow("name lookup never answers") << true;
}

void TestT1::abortEndsPromptlyAndHandsOverNothing()
{
    QFETCH(bool, lookupHangs);
#ifdef Q_OS_WIN
    if (lookupHangs)
        QSKIP("a hanging lookup needs our own getaddrinfo() in front of the system's, which "
              "Windows programs cannot have");
#endif
    TestServer server;
    server.setHeld("/UPGRADE/big.bin", "late");
    server.setBody("/UPGRADE/next.bin", "next");
    UpdateSettings::setUpdateBaseUrl(lookupHangs ? QStringLiteral("https://mirror") +
                                                       StuckResolver::Domain + u'/'
                                                 : server.baseUrl());
    QTemporaryDir root;
    const int lookups = StuckResolver::started();

    auto worker = std::make_unique<T1>(QStringList{"big.bin", "next.bin"}, root.path());
    Recorder recorder(worker.get());
    worker->start();
    if (lookupHangs)
        QTRY_COMPARE(StuckResolver::hanging(), 1);
    else
        QTRY_COMPARE(server.waiting(), 1);

    // What the launcher's end does: the transfer is dropped and the thread joined.
    QElapsedTimer clock;
    clock.start();
    worker.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    QCoreApplication::processEvents();
    QCOMPARE(recorder.events, (QStringList{"max 2", "Se descarca big.bin"}));
    QCOMPARE(server.requests(), lookupHangs ? QStringList{} : QStringList{"/UPGRADE/big.bin"});
    QCOMPARE(StuckResolver::started(), lookups + (lookupHangs ? 1 : 0));
    QVERIFY(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QTEST_GUILESS_MAIN(TestT1)
#include "tst_t1.moc"
