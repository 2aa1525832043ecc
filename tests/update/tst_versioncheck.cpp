#include "TestServer.h"
#include "core/TextCodec8.h"
#include "update/UpdateSettings.h"
#include "update/VersionCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestVersionCheck : public QObject
{
    Q_OBJECT
private slots:
    void firstLineOf_data();
    void firstLineOf();
    void check_data();
    void check();
    void offlineLeavesOlderFileUnread();
    void prefetchStandsForTheFetch();
    void prefetchForAnotherFileIsNotUsed_data();
    void prefetchForAnotherFileIsNotUsed();
};

void TestVersionCheck::firstLineOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    QTest::newRow("no break") << "2.02"
                              << "2.02";
    QTest::newRow("CR LF") << "2.02\r\nx"
                           << "2.02";
    QTest::newRow("CR") << "2.02\rx"
                        << "2.02";
    QTest::newRow("LF") << "2.02\nx"
                        << "2.02";
    QTest::newRow("starts with a break") << "\n2.02"
                                         << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("not trimmed") << " 2.02 \t\n"
                                 << " 2.02 \t";
}

void TestVersionCheck::firstLineOf()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(firstLine(text), line);
}

void TestVersionCheck::check_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<bool>("differs");

    QTest::newRow("same") << QByteArray("2.02") << "2.02" << false;
    QTest::newRow("same, line break") << QByteArray("2.02\r\n") << "2.02" << false;
    QTest::newRow("same, LF") << QByteArray("2.02\n") << "2.02" << false;
    QTest::newRow("second line ignored") << QByteArray("2.02\r\n2.99 notes") << "2.02" << false;
    QTest::newRow("lower differs too") << QByteArray("2.01") << "2.01" << true;
    QTest::newRow("higher") << QByteArray("2.03\r\n") << "2.03" << true;
    QTest::newRow("trailing space") << QByteArray("2.02 ") << "2.02 " << true;
    QTest::newRow("letter") << QByteArray("2.02a") << "2.02a" << true;
    QTest::newRow("written differently") << QByteArray("2.020") << "2.020" << true;
    QTest::newRow("byte that is not UTF-8")
        << QByteArray("2.0\xE3\r\nnote \xFE") << decode8("2.0\xE3") << true;
    QTest::newRow("empty file") << QByteArray() << "" << true;
    QTest::newRow("starts with a break") << QByteArray("\r\n2.02") << "" << true;
    QTest::newRow("error page taken as it is")
        << QByteArray("<html>\n<body>Not here</body>") << "<html>" << true;
}

void TestVersionCheck::check()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, newVersion);
    QFETCH(bool, differs);

    QTemporaryDir temp;
    TestServer server;
    server.setBody("/VER.txt", body.toStdString());
    UpdateSettings::setUpdateBaseUrl(server.baseUrl());
    // A file of an earlier run is replaced.
    QFile older(temp.filePath(QStringLiteral("BRNVtemp.txt")));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older run");
    older.close();

    QList<bool> seen;
    const VersionCheckResult result = checkVersion(temp.path() + "/", QStringLiteral("2.02"),
                                                   [&](bool fetched) { seen << fetched; });
    QCOMPARE(seen, QList<bool>{true});
    QVERIFY(result.fetched);
    QCOMPARE(encode8(result.fileText), body);
    QCOMPARE(result.newVersion, newVersion);
    QCOMPARE(result.differs, differs);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), body);
}

void TestVersionCheck::offlineLeavesOlderFileUnread()
{
    QTemporaryDir temp;
    QFile older(temp.filePath(QStringLiteral("BRNVtemp.txt")));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("2.03");
    older.close();
    UpdateSettings::setUpdateBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));

    QList<bool> seen;
    const VersionCheckResult result = checkVersion(temp.path() + "/", QStringLiteral("2.02"),
                                                   [&](bool fetched) { seen << fetched; });
    QCOMPARE(seen, QList<bool>{false});
    QVERIFY(!result.fetched);
    QVERIFY(!result.differs);
    QVERIFY(result.fileText.isEmpty());
    QVERIFY(result.newVersion.isEmpty());
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("2.03"));
}

void TestVersionCheck::prefetchStandsForTheFetch()
{
    QTemporaryDir temp;
    TestServer server;
    server.setHeld("/VER.txt", "2.03\r\n");
    UpdateSettings::setUpdateBaseUrl(server.baseUrl());
    VersionPrefetch prefetch(temp.path() + "/");
    // The server is asked before any check runs.
    QTRY_COMPARE(server.waiting(), 1);
    server.release();

    QList<bool> seen;
    const VersionCheckResult result = checkVersion(
        temp.path() + "/", QStringLiteral("2.02"), [&](bool fetched) { seen << fetched; },
        &prefetch);
    QCOMPARE(seen, QList<bool>{true});
    QVERIFY(result.fetched);
    QCOMPARE(result.newVersion, QStringLiteral("2.03"));
    QVERIFY(result.differs);
    QCOMPARE(server.requests().count(QStringLiteral("/VER.txt")), 1);
}

void TestVersionCheck::prefetchForAnotherFileIsNotUsed_data()
{
    QTest::addColumn<bool>("otherServer");
    QTest::addColumn<bool>("otherFolder");
    QTest::addColumn<int>("requests");

    // A test points the check at its server after the program started: the prefetch
    // went to the address in force then and its failure must not be taken.
    QTest::newRow("another address") << true << false << 1;
    QTest::newRow("another folder") << false << true << 2;
}

void TestVersionCheck::prefetchForAnotherFileIsNotUsed()
{
    QFETCH(bool, otherServer);
    QFETCH(bool, otherFolder);
    QFETCH(int, requests);

    QTemporaryDir early;
    QTemporaryDir temp;
    TestServer server;
    server.setBody("/VER.txt", "2.04");
    UpdateSettings::setUpdateBaseUrl(
        otherServer ? QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()) : server.baseUrl());
    VersionPrefetch prefetch((otherFolder ? early.path() : temp.path()) + "/");
    UpdateSettings::setUpdateBaseUrl(server.baseUrl());

    const VersionCheckResult result =
        checkVersion(temp.path() + "/", QStringLiteral("2.02"), {}, &prefetch);
    QVERIFY(result.fetched);
    QCOMPARE(result.newVersion, QStringLiteral("2.04"));
    QFile file(temp.filePath(QStringLiteral("BRNVtemp.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("2.04"));
    QCOMPARE(server.requests().count(QStringLiteral("/VER.txt")), requests);
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
