// The launch's engine calls through the real 32-bit bridge into the stand-in engine
// (tests/engine32), found through the registry as the real engine is. Needs a Wine prefix or a
// Windows that runs 32-bit programs, and STARTORA_ENGINE32_DIR: the bridge's build folder,
// holding startora-engine32.exe and fake-engine/IDAPI32.DLL (scripts/test-windows.sh sets it).

#include "core/Errors.h"
#include "launch/BridgeEngine.h"
#include "launch/EngineLaunch.h"
#include "launch/LaunchSequence.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString EngineKey = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Borland\\Database Engine");
using EngineLaunch::Aliases;
using EngineLaunch::launch;
using EngineLaunch::Suffixes;

enum class Setup
{
    Engine,
    NoRegistryValue,
    NoLibrary,
    NoBridge
};

// The stand-in's configuration before each launch: KALDOR exists, the others do not; the
// INIT list has "net dir" (the match ignores case) after another node, and a second "NET DIR".
const QByteArray BaseConfig = "alias\tKALDOR\tPARADOX\tPATH:C:\\old\r\n"
                              "node\tLANGDRIVER\tascii\r\n"
                              "node\tnet dir\tC:\\oldnet\r\n"
                              "node\tNET DIR\tsecond\r\n";

// What a whole launch with D:\Firma and \\srv\net leaves in the stand-in's log.
QStringList fullLog()
{
    QStringList log{QStringLiteral("DbiInit(NULL) = 0000")};
    for (qsizetype i = 0; i < Aliases.size(); ++i) {
        log << QStringLiteral("DbiDeleteAlias(NULL, \"%1\") = %2")
                   .arg(Aliases.at(i), Aliases.at(i) == u"KALDOR" ? u"0000" : u"2208");
        log << QStringLiteral("DbiAddAlias(NULL, \"%1\", \"PARADOX\", \"PATH:D:\\Firma%2\", 1) = "
                              "0000")
                   .arg(Aliases.at(i), Suffixes.at(i));
    }
    log << QStringLiteral("DbiCfgSave(NULL, NULL, 1) = 0000")
        << QStringLiteral("DbiInit(NULL) = 0000")
        << QStringLiteral(
               "DbiOpenCfgInfoList(NULL, 0, 0, \"\\DRIVERS\\PARADOX\\INIT\" -> H) = 0000")
        << QStringLiteral("DbiSetToBegin(H) = 0000")
        << QStringLiteral("DbiGetNextRecord(H, 2, buffer, NULL) = 0000")
        << QStringLiteral("DbiGetNextRecord(H, 2, buffer, NULL) = 0000")
        << QStringLiteral("DbiModifyRecord(H, {\"net dir\", \"\\\\srv\\net\"}, 1) = 0000")
        << QStringLiteral("DbiExit() = 0000") << QStringLiteral("DbiExit() = 0000");
    return log;
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestEngineBridge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void launchThroughTheBridge_data();
    void launchThroughTheBridge();

private:
    QString m_folder;
    QVariant m_savedPath;
};

void TestEngineBridge::initTestCase()
{
    m_folder = qEnvironmentVariable("STARTORA_ENGINE32_DIR");
    if (m_folder.isEmpty())
        QSKIP("STARTORA_ENGINE32_DIR does not name the bridge's build folder");
    QVERIFY(QFile::exists(m_folder + QStringLiteral("/startora-engine32.exe")));
    QVERIFY(QFile::exists(m_folder + QStringLiteral("/fake-engine/IDAPI32.DLL")));
    m_savedPath =
        QSettings(EngineKey, QSettings::Registry32Format).value(QStringLiteral("DLLPATH"));
}

void TestEngineBridge::cleanupTestCase()
{
    if (m_folder.isEmpty())
        return;
    QSettings settings(EngineKey, QSettings::Registry32Format);
    if (m_savedPath.isValid())
        settings.setValue(QStringLiteral("DLLPATH"), m_savedPath);
    else
        settings.remove(QStringLiteral("DLLPATH"));
}

void TestEngineBridge::launchThroughTheBridge_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("failingCall");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QByteArrayList>("stateHas");

    const QByteArrayList configured{"alias\tFIRMAALIAS\tPARADOX\tPATH:D:\\Firma\\NEW\\FIRMA",
                                    "alias\tKALDORALIAS\tPARADOX\tPATH:D:\\Firma\\NEW\\DATA",
                                    "node\tnet dir\t\\\\srv\\net", "node\tNET DIR\tsecond"};
    const QString firma = QStringLiteral("D:\\Firma");

    QTest::newRow("launch configures the engine")
        << Setup::Engine << QByteArray() << firma << QString() << fullLog() << configured;
    QTest::newRow("second start refused: NET DIR left as it was")
        << Setup::Engine << QByteArray("fail\tDbiInit\t2\t2a07\r\n") << firma << QString()
        << (fullLog().mid(0, 10) +
            QStringList{QStringLiteral("DbiInit(NULL) = 2a07"), QStringLiteral("DbiExit() = 0000")})
        << QByteArrayList{configured.at(0), "node\tnet dir\tC:\\oldnet"};
    QTest::newRow("list cannot be opened")
        << Setup::Engine << QByteArray("fail\tDbiOpenCfgInfoList\t1\t2208\r\n") << firma
        << QString() << QStringList() << QByteArrayList{"node\tnet dir\tC:\\oldnet"};
    QTest::newRow("change refused")
        << Setup::Engine << QByteArray("fail\tDbiModifyRecord\t1\t2a0b\r\n") << firma << QString()
        << QStringList() << QByteArrayList{"node\tnet dir\tC:\\oldnet"};
    QTest::newRow("engine does not start")
        << Setup::Engine << QByteArray("fail\tDbiInit\t1\t2a06\r\n") << firma
        << QStringLiteral("ConfigMode") << QStringList{QStringLiteral("DbiInit(NULL) = 2a06")}
        << QByteArrayList();
    QTest::newRow("delete refused: the session is ended")
        << Setup::Engine << QByteArray("fail\tDbiDeleteAlias\t1\t2a0b\r\n") << firma
        << QStringLiteral("DeleteAlias")
        << QStringList{QStringLiteral("DbiInit(NULL) = 0000"),
                       QStringLiteral("DbiDeleteAlias(NULL, \"FIRMAALIAS\") = 2a0b"),
                       QStringLiteral("DbiExit() = 0000")}
        << QByteArrayList();
    QTest::newRow("second add refused: the first stays changed")
        << Setup::Engine << QByteArray("fail\tDbiAddAlias\t2\t2719\r\n") << firma
        << QStringLiteral("AddStandardAlias") << QStringList() << configured.mid(0, 1);
    QTest::newRow("configuration cannot be written")
        << Setup::Engine << QByteArray("fail\tDbiCfgSave\t1\t2105\r\n") << firma
        << QStringLiteral("SaveConfigFile") << QStringList() << QByteArrayList();
    QTest::newRow("bridge killed during an add")
        << Setup::Engine << QByteArray("exit\tDbiAddAlias\t3\r\n") << firma
        << QStringLiteral("AddStandardAlias") << QStringList() << QByteArrayList();
    QTest::newRow("bridge killed during the NET DIR walk")
        << Setup::Engine << QByteArray("exit\tDbiGetNextRecord\t1\r\n") << firma
        << QStringLiteral("Close") << QStringList() << QByteArrayList{"node\tnet dir\tC:\\oldnet"};
    QTest::newRow("engine hangs") << Setup::Engine << QByteArray("hang\tDbiCfgSave\t1\r\n") << firma
                                  << QStringLiteral("SaveConfigFile") << QStringList()
                                  << QByteArrayList();
    // S and T with a comma below reach the engine as code page 1250's cedilla letters.
    QTest::newRow("comma-below letters")
        << Setup::Engine << QByteArray() << QStringLiteral("D:\\Contabilitate \u0219i \u021B")
        << QString() << QStringList() << QByteArrayList{"PATH:D:\\Contabilitate \xBAi \xFE\\DATA"};
    QTest::newRow("folder the code page cannot hold: never sent with \"?\"")
        << Setup::Engine << QByteArray() << QStringLiteral("D:\\\u03A9") << "AddStandardAlias"
        << QStringList{QStringLiteral("DbiInit(NULL) = 0000"),
                       QStringLiteral("DbiDeleteAlias(NULL, \"FIRMAALIAS\") = 2208"),
                       QStringLiteral("DbiExit() = 0000")}
        << QByteArrayList();
    QTest::newRow("registry value missing")
        << Setup::NoRegistryValue << QByteArray() << firma << QStringLiteral("ConfigMode")
        << QStringList() << QByteArrayList();
    QTest::newRow("no engine library in the folder")
        << Setup::NoLibrary << QByteArray() << firma << QStringLiteral("ConfigMode")
        << QStringList() << QByteArrayList();
    QTest::newRow("bridge missing")
        << Setup::NoBridge << QByteArray() << firma << QStringLiteral("ConfigMode") << QStringList()
        << QByteArrayList();
}

void TestEngineBridge::launchThroughTheBridge()
{
    QFETCH(Setup, setup);
    QFETCH(QByteArray, rules);
    QFETCH(QString, database);
    QFETCH(QString, failingCall);
    QFETCH(QStringList, log);
    QFETCH(QByteArrayList, stateHas);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString engineFolder = dir.filePath(QStringLiteral("engine"));
    QVERIFY(QDir().mkpath(engineFolder));
    if (setup != Setup::NoLibrary)
        QVERIFY(QFile::copy(m_folder + QStringLiteral("/fake-engine/IDAPI32.DLL"),
                            engineFolder + QStringLiteral("/IDAPI32.DLL")));
    {
        QFile config(engineFolder + QStringLiteral("/fake-engine.cfg"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(BaseConfig + rules);
    }
    QSettings registry(EngineKey, QSettings::Registry32Format);
    if (setup == Setup::NoRegistryValue)
        registry.remove(QStringLiteral("DLLPATH"));
    else
        registry.setValue(QStringLiteral("DLLPATH"),
                          QStringLiteral("C:\\nowhere;") + QDir::toNativeSeparators(engineFolder));
    registry.sync();

    const QString bridgeProgram = setup == Setup::NoBridge
                                      ? dir.filePath(QStringLiteral("startora-engine32.exe"))
                                      : m_folder + QStringLiteral("/startora-engine32.exe");
    // A short limit for the hung engine; every other call answers at once.
    BridgeEngine engine(bridgeProgram, {}, 5000);
    QCOMPARE(launch(engine, database, QStringLiteral("\\\\srv\\net")), failingCall);
    QVERIFY(!engine.isRunning());

    QFile logFile(engineFolder + QStringLiteral("/fake-engine.log"));
    QStringList lines;
    if (logFile.open(QIODevice::ReadOnly)) {
        static const QRegularExpression handle(QStringLiteral("\\b[0-9a-f]{5,8}\\b"));
        for (QString line : QString::fromLocal8Bit(logFile.readAll())
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.replace(handle, QStringLiteral("H"));
    }
    if (!log.isEmpty())
        QCOMPARE(lines, log);
    // Every start of the engine was ended, whatever happened, unless the process was ended.
    if (!rules.startsWith("exit") && !rules.startsWith("hang")) {
        const qsizetype starts = lines.filter(QRegularExpression("^DbiInit.* = 0000$")).size();
        const qsizetype exits = lines.filter(QRegularExpression("^DbiExit.* = 0000$")).size();
        QCOMPARE(exits, starts);
    }

    QFile state(engineFolder + QStringLiteral("/fake-engine.state"));
    QByteArray stateText;
    if (state.open(QIODevice::ReadOnly))
        stateText = state.readAll();
    for (const QByteArray& expected : stateHas)
        QVERIFY2(stateText.contains(expected), expected.constData());
}

QTEST_GUILESS_MAIN(TestEngineBridge)
#include "tst_enginebridge.moc"
