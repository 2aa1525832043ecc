#include "TestServer.h"
#include "core/TextCodec8.h"
#include "update/UpdateSettings.h"
#include "update/VersionCheck.h"

#include <QFile>
#include <QScopeGuard>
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
    void backgroundCheckReportsInItsOwnThread();
    void destroyingACheckEndsItsTransfer();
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

void TestVersionCheck::backgroundCheckReportsInItsOwnThread()
{
    QTemporaryDir temp;
    TestServer server;
    server.setHeld("/VER.txt", "2.03\r\n");
    UpdateSettings::setUpdateBaseUrl(server.baseUrl());

    BackgroundVersionCheck check;
    QList<QThread*> reportedIn;
    connect(&check, &BackgroundVersionCheck::finished, this,
            [&] { reportedIn << QThread::currentThread(); });
    check.start(temp.path() + "/", QStringLiteral("2.02"));
    // The server is being asked, and the caller goes on meanwhile.
    QTRY_COMPARE(server.waiting(), 1);
    QVERIFY(reportedIn.isEmpty());
    server.release();

    QTRY_COMPARE(reportedIn.size(), 1);
    QCOMPARE(reportedIn.first(), QThread::currentThread());
    QVERIFY(!check.failed());
    QVERIFY(check.result().fetched);
    QCOMPARE(check.result().newVersion, QStringLiteral("2.03"));
    QVERIFY(check.result().differs);
    // A second start asks nothing more.
    check.start(temp.path() + "/", QStringLiteral("2.02"));
    QTest::qWait(50);
    QCOMPARE(reportedIn.size(), 1);
    QCOMPARE(server.requests().count(QStringLiteral("/VER.txt")), 1);
}

void TestVersionCheck::destroyingACheckEndsItsTransfer()
{
    // Limits far longer than the test: only the abort can end the transfer.
    const UpdateSettings::Limits defaults = UpdateSettings::limits();
    UpdateSettings::Limits patient = defaults;
    patient.connect = std::chrono::minutes(10);
    patient.stall = std::chrono::minutes(10);
    patient.smallFileTotal = std::chrono::minutes(10);
    UpdateSettings::setLimits(patient);
    auto restore = qScopeGuard([&] { UpdateSettings::setLimits(defaults); });

    QTemporaryDir temp;
    QFile older(temp.filePath(QStringLiteral("BRNVtemp.txt")));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("2.02");
    older.close();
    TestServer server;
    server.setHeld("/VER.txt", "2.03");
    UpdateSettings::setUpdateBaseUrl(server.baseUrl());

    int reports = 0;
    {
        BackgroundVersionCheck check;
        connect(&check, &BackgroundVersionCheck::finished, this, [&] { ++reports; });
        check.start(temp.path() + "/", QStringLiteral("2.02"));
        QTRY_COMPARE(server.waiting(), 1);
    }
    QCoreApplication::processEvents();
    QCOMPARE(reports, 0);
    server.release();
    // The transfer that was ended left the file of the earlier run as it was.
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("2.02"));
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
