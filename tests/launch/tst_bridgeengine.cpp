#include "EngineLaunch.h"
#include "core/Errors.h"
#include "launch/BridgeEngine.h"
#include "launch/BridgeWire.h"
#include "launch/LaunchSequence.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using EngineLaunch::launch;

// The bridge's standard nodes: a node before "NET DIR", so that the walk reads on, and one after.
const QStringList StandardNodes{QStringLiteral("LANGDRIVER=ascii"),
                                QStringLiteral("NET DIR=C:\\old"),
                                QStringLiteral("LOCAL SHARE=FALSE")};

} // namespace

class TestBridgeEngine : public QObject
{
    Q_OBJECT

private slots:
    void launchIsOneLinePerCall();
    void fieldsTravelWhole_data();
    void fieldsTravelWhole();
    void brokenBridgeFailsTheLaunch_data();
    void brokenBridgeFailsTheLaunch();
    void missingBridgeCannotStart();

private:
    QStringList logLines() const
    {
        QFile file(m_dir.filePath(QStringLiteral("requests.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    BridgeEngine engine(const QStringList& extra, int timeoutMs = 30000) const
    {
        QFile::remove(m_dir.filePath(QStringLiteral("requests.log")));
        return BridgeEngine(QStringLiteral(FAKE_BRIDGE),
                            QStringList{m_dir.filePath(QStringLiteral("requests.log"))} + extra,
                            timeoutMs);
    }

    QTemporaryDir m_dir;
};

void TestBridgeEngine::launchIsOneLinePerCall()
{
    BridgeEngine bridge = engine(StandardNodes);
    QCOMPARE(launch(bridge, QStringLiteral("D:\\Firma"), QStringLiteral("\\\\srv\\net")),
             QString());
    QVERIFY(!bridge.isRunning());

    const QString h = QStringLiteral("1f2e3d");
    QCOMPARE(
        logLines(),
        QStringList({
            QStringLiteral("ConfigMode"),
            QStringLiteral("DeleteAlias FIRMAALIAS"),
            QStringLiteral("AddStandardAlias FIRMAALIAS D:\\Firma\\NEW\\FIRMA PARADOX"),
            QStringLiteral("DeleteAlias LUNAALIAS"),
            QStringLiteral("AddStandardAlias LUNAALIAS D:\\Firma\\NEW\\LUNA PARADOX"),
            QStringLiteral("DeleteAlias KALDOR"),
            QStringLiteral("AddStandardAlias KALDOR D:\\Firma\\DATA PARADOX"),
            QStringLiteral("DeleteAlias KALDORALIAS"),
            QStringLiteral("AddStandardAlias KALDORALIAS D:\\Firma\\NEW\\DATA PARADOX"),
            QStringLiteral("SaveConfigFile"),
            QStringLiteral("DbiInit"),
            QStringLiteral("DbiOpenCfgInfoList ReadWrite Persistent \\DRIVERS\\PARADOX\\INIT"),
            QStringLiteral("DbiSetToBegin ") + h,
            QStringLiteral("DbiGetNextRecord ") + h + QStringLiteral(" ReadLock"),
            QStringLiteral("DbiGetNextRecord ") + h + QStringLiteral(" ReadLock"),
            QStringLiteral("DbiModifyRecord ") + h + QStringLiteral(" NET%20DIR \\\\srv\\net 1"),
            QStringLiteral("DbiExit"),
            QStringLiteral("Close"),
            QStringLiteral("<end of input>"),
        }));
}

void TestBridgeEngine::fieldsTravelWhole_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("wire");

    QTest::newRow("spaces") << QStringLiteral("C:\\Program Files\\Kal")
                            << QStringLiteral("C:\\Program%20Files\\Kal\\DATA");
    QTest::newRow("percent") << QStringLiteral("C:\\100%20")
                             << QStringLiteral("C:\\100%2520\\DATA");
    // A ";" would split the engine's parameter list; it travels as it is and the bridge quotes it.
    QTest::newRow("semicolon") << QStringLiteral("C:\\a;b") << QStringLiteral("C:\\a;b\\DATA");
    QTest::newRow("letters") << QStringLiteral("C:\\Contabilitate \u0219i \u021B")
                             << QStringLiteral("C:\\Contabilitate%20%C8%99i%20%C8%9B\\DATA");
    QTest::newRow("tab and newline")
        << QStringLiteral("C:\\a\tb\nc") << QStringLiteral("C:\\a%09b%0Ac\\DATA");
}

void TestBridgeEngine::fieldsTravelWhole()
{
    QFETCH(QString, database);
    QFETCH(QString, wire);

    BridgeEngine bridge = engine(StandardNodes);
    QCOMPARE(launch(bridge, database, QStringLiteral("N:")), QString());
    QVERIFY(logLines().contains(QStringLiteral("AddStandardAlias KALDOR ") + wire +
                                QStringLiteral(" PARADOX")));

    // What the bridge reads back is the text that was sent.
    const std::string sent = (database + QStringLiteral("\\DATA")).toStdString();
    const auto fields = BridgeWire::split(wire.toStdString());
    QVERIFY(fields);
    QCOMPARE(fields->size(), std::size_t(1));
    QCOMPARE(fields->front(), sent);
}

void TestBridgeEngine::brokenBridgeFailsTheLaunch_data()
{
    QTest::addColumn<QString>("fault");
    // The call that throws (the launch shows its second message there); empty: the launch ends
    // normally.
    QTest::addColumn<QString>("failingCall");
    // Whether the NET DIR node was written.
    QTest::addColumn<bool>("netDirWritten");

    QTest::newRow("garbled answer to the session start") << "ConfigMode=garble"
                                                         << "ConfigMode" << false;
    QTest::newRow("engine does not start") << "ConfigMode=2a06"
                                           << "ConfigMode" << false;
    QTest::newRow("engine library missing") << "ConfigMode=refuse"
                                            << "ConfigMode" << false;
    QTest::newRow("bridge dies at the session start") << "ConfigMode=die"
                                                      << "ConfigMode" << false;
    QTest::newRow("garbled answer to a delete") << "DeleteAlias=garble"
                                                << "DeleteAlias" << false;
    QTest::newRow("delete of an absent alias") << "DeleteAlias=2208"
                                               << "" << true;
    QTest::newRow("delete refused") << "DeleteAlias=2a0b"
                                    << "DeleteAlias" << false;
    QTest::newRow("alias name not unique") << "AddStandardAlias=2719"
                                           << "AddStandardAlias" << false;
    QTest::newRow("folder refused by the bridge") << "AddStandardAlias=refuse"
                                                  << "AddStandardAlias" << false;
    QTest::newRow("bridge never answers an add") << "AddStandardAlias=silent"
                                                 << "AddStandardAlias" << false;
    QTest::newRow("half an answer to the save") << "SaveConfigFile=partial"
                                                << "SaveConfigFile" << false;
    QTest::newRow("configuration cannot be written") << "SaveConfigFile=2105"
                                                     << "SaveConfigFile" << false;
    QTest::newRow("bridge dies after the save") << "SaveConfigFile=dieafter"
                                                << "Close" << false;
    // Faults of the NET DIR walk are not reported by the walk; the bridge they broke is gone, so
    // the session cannot be closed, and that is reported.
    QTest::newRow("second start refused") << "DbiInit=2a07"
                                          << "" << false;
    QTest::newRow("list handle missing") << "DbiOpenCfgInfoList=short"
                                         << "Close" << false;
    QTest::newRow("bridge dies in the walk") << "DbiGetNextRecord=die"
                                             << "Close" << false;
    QTest::newRow("bridge never answers the change") << "DbiModifyRecord=silent"
                                                     << "Close" << true;
    QTest::newRow("garbled answer to the close") << "Close=garble"
                                                 << "Close" << true;
}

void TestBridgeEngine::brokenBridgeFailsTheLaunch()
{
    QFETCH(QString, fault);
    QFETCH(QString, failingCall);
    QFETCH(bool, netDirWritten);

    // A short limit: the silent rows wait it out.
    BridgeEngine bridge =
        engine(QStringList{QStringLiteral("fault:") + fault} + StandardNodes, 500);
    QCOMPARE(launch(bridge, QStringLiteral("D:\\F"), QStringLiteral("N:")), failingCall);
    QVERIFY(!bridge.isRunning());

    const QStringList lines = logLines();
    bool modified = false;
    for (const QString& line : lines)
        modified = modified || line.startsWith(QStringLiteral("DbiModifyRecord"));
    QCOMPARE(modified, netDirWritten);
    // After an engine's refusal the bridge is asked to end and ends what it started.
    if (failingCall == QLatin1String("DeleteAlias") && fault.endsWith(QLatin1String("2a0b")))
        QCOMPARE(lines.last(), QStringLiteral("<end of input>"));

    // The launcher can launch again: a new bridge starts.
    if (failingCall != QLatin1String("ConfigMode")) {
        BridgeEngine again = engine(StandardNodes);
        QCOMPARE(launch(again, QStringLiteral("D:\\F"), QStringLiteral("N:")), QString());
    }
}

void TestBridgeEngine::missingBridgeCannotStart()
{
    BridgeEngine bridge(m_dir.filePath(QStringLiteral("no-such-bridge")), {}, 500);
    QVERIFY_THROWS_EXCEPTION(Error, bridge.ConfigMode());
    QVERIFY(!bridge.isRunning());
    QCOMPARE(bridge.DbiInit(), BridgeEngine::BridgeFailed);
    QVERIFY_THROWS_EXCEPTION(Error, bridge.Close());
    QVERIFY(!bridge.lastFault().isEmpty());
}

QTEST_GUILESS_MAIN(TestBridgeEngine)
#include "tst_bridgeengine.moc"
