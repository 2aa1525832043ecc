#include "LocalText.h"
#include "RecordingShell.h"
#include "RecordingView.h"
#include "RefusingEngine.h"

#include "catalogue/VirtualTable.h"
#include "core/TextCodec8.h"
#include "launch/EmbeddedEngine.h"
#include "launch/EngineConfig.h"
#include "launch/LaunchSequence.h"
#include "launch/LaunchSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace LaunchSettings;

struct LinkFields
{
    std::optional<QString> caleBD;
    std::optional<QString> caleExe;
    std::optional<QString> netDir;
};
Q_DECLARE_METATYPE(LinkFields)

namespace {

const QString InitPath = QStringLiteral("\\DRIVERS\\PARADOX\\INIT");
const QString FirmaInfo = QStringLiteral("\\DATABASES\\FIRMAALIAS\\DB INFO");
const QStringList AliasNames{QStringLiteral("FIRMAALIAS"), QStringLiteral("LUNAALIAS"),
                             QStringLiteral("KALDOR"), QStringLiteral("KALDORALIAS")};

// A launcher's world: a catalogue, the embedded engine on a file in a temporary folder, seen
// through a spy that can refuse, a shell and a view; all of them write to one log.
struct Fixture
{
    Fixture()
        : engine(dir.filePath(QStringLiteral("engine/engine.conf")))
        , spy(engine, log)
        , shell(log)
        , view(log)
        , launch(spy, shell, view)
    {
        QVERIFY(QDir().mkpath(QFileInfo(program).path()));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void addLink(const LinkFields& fields)
    {
        catalogue.insert();
        catalogue.setField(Link::Denumire, QStringLiteral("Firma"));
        catalogue.setField(Link::Versiunea, QStringLiteral("8.5"));
        if (fields.caleBD)
            catalogue.setField(Link::CaleBD, *fields.caleBD);
        if (fields.caleExe)
            catalogue.setField(Link::CALEEXE, *fields.caleExe);
        if (fields.netDir)
            catalogue.setField(Link::NETDIR, *fields.netDir);
        catalogue.post();
    }

    void writeConfig(const QByteArray& text)
    {
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("engine"))));
        QFile file(engine.configFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray configText() const
    {
        QFile file(engine.configFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    EngineConfig config() const { return EngineConfig::parse(configText()); }

    QStringList entries(const QString& prefix) const
    {
        QStringList result;
        for (const QString& entry : log) {
            if (entry.startsWith(prefix))
                result.append(entry);
        }
        return result;
    }

    QTemporaryDir dir;
    // A link's program that exists; the shell only records it.
    const QString program = dir.filePath(QStringLiteral("Kaldoria 8.5/prog.exe"));
    VirtualTable catalogue;
    EmbeddedEngine engine;
    QStringList log;
    RefusingEngine spy;
    RecordingShell shell;
    RecordingView view;
    LaunchSequence launch;
};

void verifyCompleted(const Fixture& f)
{
    QVERIFY2(f.view.messages.isEmpty(), qPrintable(f.view.messages.join(u'\n')));
    QCOMPARE(f.view.position, 100);
    QCOMPARE(f.view.progressText, QStringLiteral("Se executa programul"));
    QVERIFY(f.view.timerArmed);
}

} // namespace

class TestLaunchSequence : public QObject
{
    Q_OBJECT

private slots:
    void formsFoldersByPlainConcatenation_data();
    void formsFoldersByPlainConcatenation();
    void reportsEveryStepInOrder();
    void leavesAliasesAndNetDirInTheFile();
    void secondLaunchReplacesTheFirst();
    void leavesInitWithoutNetDirUnchanged();
    void refusesIncompleteLinkBeforeTheEngine_data();
    void refusesIncompleteLinkBeforeTheEngine();
    void refusesNetDirTheEngineCannotHold_data();
    void refusesNetDirTheEngineCannotHold();
    void unusableConfigurationStopsTheLaunch();
    void engineFailureLeavesProgressWhereItWas_data();
    void engineFailureLeavesProgressWhereItWas();
    void missingProgramStopsBeforeTheEngine_data();
    void missingProgramStopsBeforeTheEngine();
    void refusedStartKeepsTheLauncherOpen();
    void foldersTheCodePageCannotHoldStopBeforeTheEngine_data();
    void foldersTheCodePageCannotHoldStopBeforeTheEngine();
    void netDirFailuresAreSwallowed_data();
    void netDirFailuresAreSwallowed();
    void netDirMatchesOnlyAsciiCase_data();
    void netDirMatchesOnlyAsciiCase();
};

void TestLaunchSequence::formsFoldersByPlainConcatenation_data()
{
    QTest::addColumn<QString>("caleBD");
    QTest::addColumn<QStringList>("folders");

    QTest::newRow("drive folder") << QStringLiteral("D:\\Firma")
                                  << QStringList{QStringLiteral("D:\\Firma\\NEW\\FIRMA"),
                                                 QStringLiteral("D:\\Firma\\NEW\\LUNA"),
                                                 QStringLiteral("D:\\Firma\\DATA"),
                                                 QStringLiteral("D:\\Firma\\NEW\\DATA")};
    QTest::newRow("final separator doubles")
        << QStringLiteral("D:\\Firma\\")
        << QStringList{
               QStringLiteral("D:\\Firma\\\\NEW\\FIRMA"), QStringLiteral("D:\\Firma\\\\NEW\\LUNA"),
               QStringLiteral("D:\\Firma\\\\DATA"), QStringLiteral("D:\\Firma\\\\NEW\\DATA")};
    QTest::newRow("empty") << QString()
                           << QStringList{QStringLiteral("\\NEW\\FIRMA"),
                                          QStringLiteral("\\NEW\\LUNA"), QStringLiteral("\\DATA"),
                                          QStringLiteral("\\NEW\\DATA")};
    QTest::newRow("unix folder, spaces kept")
        << QStringLiteral("/srv/firma mea ")
        << QStringList{QStringLiteral("/srv/firma mea \\NEW\\FIRMA"),
                       QStringLiteral("/srv/firma mea \\NEW\\LUNA"),
                       QStringLiteral("/srv/firma mea \\DATA"),
                       QStringLiteral("/srv/firma mea \\NEW\\DATA")};
}

void TestLaunchSequence::formsFoldersByPlainConcatenation()
{
    QFETCH(QString, caleBD);
    QFETCH(QStringList, folders);

    Fixture f;
    f.addLink({caleBD, f.program, QStringLiteral("D:\\Net")});
    f.launch.run(f.catalogue.currentLink());

    verifyCompleted(f);
    const LaunchPaths& paths = f.launch.paths();
    QCOMPARE((QStringList{paths.companyFolder, paths.monthFolder, paths.dataFolder,
                          paths.newDataFolder}),
             folders);
    QCOMPARE(paths.networkFolder, QStringLiteral("D:\\Net"));
    QCOMPARE(paths.executablePath, f.program);

    const EngineConfig config = f.config();
    for (int i = 0; i < AliasNames.size(); ++i)
        QCOMPARE(
            config.value(QStringLiteral("\\DATABASES\\%1\\DB INFO").arg(AliasNames[i]), u"PATH"),
            folders[i]);
}

void TestLaunchSequence::reportsEveryStepInOrder()
{
    Fixture f;
    f.addLink({QStringLiteral("D:\\F"), f.program, QStringLiteral("D:\\Net")});
    f.launch.run(f.catalogue.currentLink());

    QStringList expected{QStringLiteral("status Se executa Kaldoria "),
                         QStringLiteral("ConfigMode")};
    const QStringList suffixes{QStringLiteral("\\NEW\\FIRMA"), QStringLiteral("\\NEW\\LUNA"),
                               QStringLiteral("\\DATA"), QStringLiteral("\\NEW\\DATA")};
    const QList<int> positions{10, 30, 50, 70};
    for (int i = 0; i < AliasNames.size(); ++i) {
        expected << QStringLiteral("position %1").arg(positions[i])
                 << QStringLiteral("text Se configureaza %1 ...").arg(AliasNames[i])
                 << QStringLiteral("DeleteAlias ") + AliasNames[i]
                 << QStringLiteral("AddStandardAlias %1 D:\\F%2 PARADOX")
                        .arg(AliasNames[i], suffixes[i]);
    }
    expected << QStringLiteral("SaveConfigFile") << QStringLiteral("DbiInit")
             << QStringLiteral("DbiOpenCfgInfoList ") + InitPath << QStringLiteral("DbiSetToBegin");
    // The default Paradox settings hold NET DIR as their eighth and last value.
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("DbiGetNextRecord");
    expected << QStringLiteral("DbiModifyRecord NET DIR=D:\\Net") << QStringLiteral("DbiExit")
             << QStringLiteral("position 90") << QStringLiteral("text Se configureaza NET DIR ...")
             << QStringLiteral("text Se executa programul") << QStringLiteral("position 100")
             << QStringLiteral("Close") << QStringLiteral("start ") + f.program
             << QStringLiteral("Timer1");
    QCOMPARE(f.log, expected);
    QCOMPARE(f.view.status, QStringLiteral("Se executa Kaldoria "));
}

void TestLaunchSequence::leavesAliasesAndNetDirInTheFile()
{
    Fixture f;
    f.addLink({QStringLiteral("D:\\Firma"), f.program, QStringLiteral("\\\\server\\share\\net\\")});
    f.launch.run(f.catalogue.currentLink());
    verifyCompleted(f);

    const QByteArray text = f.configText();
    QVERIFY(text.contains("\n[\\DATABASES\\FIRMAALIAS\\DB INFO]\nTYPE=STANDARD\n"
                          "PATH=D:\\Firma\\NEW\\FIRMA\nDEFAULT DRIVER=PARADOX\n"));
    QVERIFY(text.contains("\nNET DIR=\\\\server\\share\\net\\\n"));

    const EngineConfig config = f.config();
    for (const QString& alias : AliasNames) {
        const QString info = QStringLiteral("\\DATABASES\\%1\\DB INFO").arg(alias);
        QCOMPARE(config.values(info).size(), 3);
        QCOMPARE(config.value(info, u"TYPE"), QStringLiteral("STANDARD"));
        QCOMPARE(config.value(info, u"DEFAULT DRIVER"), QStringLiteral("PARADOX"));
    }
    // The rest of the Paradox settings are as they were.
    QList<ConfigValue> expectedInit = EngineConfig::defaults().values(InitPath);
    expectedInit.last().value = QStringLiteral("\\\\server\\share\\net\\");
    QCOMPARE(config.values(InitPath), expectedInit);
}

void TestLaunchSequence::secondLaunchReplacesTheFirst()
{
    Fixture f;
    f.addLink({QStringLiteral("A:\\Firma"), f.program, QStringLiteral("A:\\Net")});
    f.launch.run(f.catalogue.currentLink());
    verifyCompleted(f);

    f.catalogue.edit();
    f.catalogue.setField(Link::CaleBD, QStringLiteral("B:\\Alta"));
    f.catalogue.setField(Link::NETDIR, QStringLiteral("B:\\Net"));
    f.catalogue.post();
    f.launch.run(f.catalogue.currentLink());
    verifyCompleted(f);

    const EngineConfig config = f.config();
    QCOMPARE(config.value(FirmaInfo, u"PATH"), QStringLiteral("B:\\Alta\\NEW\\FIRMA"));
    QCOMPARE(config.value(QStringLiteral("\\DATABASES\\KALDORALIAS\\DB INFO"), u"PATH"),
             QStringLiteral("B:\\Alta\\NEW\\DATA"));
    QCOMPARE(config.value(InitPath, u"NET DIR"), QStringLiteral("B:\\Net"));
    // One node per alias: nothing of A's is left beside B's.
    QCOMPARE(config.paths().filter(QStringLiteral("\\DATABASES\\")).size(), 4);
    QVERIFY(!f.configText().contains("A:\\"));
}

void TestLaunchSequence::leavesInitWithoutNetDirUnchanged()
{
    Fixture f;
    const QByteArray original = "[\\DRIVERS\\PARADOX\\INIT]\n"
                                "TYPE=FILE\n"
                                "NET DIRECTORY=C:\\old\n"
                                "LEVEL=4\n"
                                "\n"
                                "[\\DRIVERS\\DBASE\\INIT]\n"
                                "NET DIR=C:\\dbase\n";
    f.writeConfig(original);
    f.addLink({QStringLiteral("D:\\F"), f.program, QStringLiteral("D:\\Net")});
    f.launch.run(f.catalogue.currentLink());
    verifyCompleted(f);

    const EngineConfig before = EngineConfig::parse(original);
    const EngineConfig after = f.config();
    QCOMPARE(after.values(InitPath), before.values(InitPath));
    QCOMPARE(after.value(QStringLiteral("\\DRIVERS\\DBASE\\INIT"), u"NET DIR"),
             QStringLiteral("C:\\dbase"));
    QVERIFY(f.entries(QStringLiteral("DbiModifyRecord")).isEmpty());
    QCOMPARE(f.entries(QStringLiteral("DbiExit")).size(), 1);
}

void TestLaunchSequence::refusesIncompleteLinkBeforeTheEngine_data()
{
    QTest::addColumn<bool>("withLink");
    QTest::addColumn<LinkFields>("fields");

    const QString db = QStringLiteral("D:\\F");
    const QString exe = QStringLiteral("D:\\prog.exe");
    const QString net = QStringLiteral("D:\\Net");
    QTest::newRow("empty catalogue") << false << LinkFields{};
    QTest::newRow("no NETDIR") << true << LinkFields{db, exe, std::nullopt};
    QTest::newRow("no CALEEXE") << true << LinkFields{db, std::nullopt, net};
    QTest::newRow("no CaleBD") << true << LinkFields{std::nullopt, exe, net};
    QTest::newRow("blank line link") << true << LinkFields{};
}

void TestLaunchSequence::refusesIncompleteLinkBeforeTheEngine()
{
    QFETCH(bool, withLink);
    QFETCH(LinkFields, fields);

    Fixture f;
    if (withLink)
        f.addLink(fields);
    f.launch.run(f.catalogue.currentLink());

    QCOMPARE(f.log,
             QStringList{QStringLiteral("message Nu pot lansa aplicatia.Selectati o versiune")});
    QVERIFY(!QFile::exists(f.engine.configFile()));
}

void TestLaunchSequence::refusesNetDirTheEngineCannotHold_data()
{
    QTest::addColumn<QString>("netDir");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("127 characters") << QString(127, u'n') << true;
    QTest::newRow("128 characters") << QString(128, u'n') << false;
    QTest::newRow("1000 characters") << QString(1000, u'n') << false;
    // The engine keeps 8-bit text: a letter with a diacritic takes two of the 127 places in
    // UTF-8, one in an ANSI code page.
    const QString letter = QStringLiteral("\u0103");
    const qsizetype letterBytes = LocalText::byteLength(letter);
    QTest::newRow("127 bytes with a diacritic")
        << QString(127 - letterBytes, u'n') + letter << true;
    QTest::newRow("128 bytes with a diacritic")
        << QString(128 - letterBytes, u'n') + letter << false;
}

void TestLaunchSequence::refusesNetDirTheEngineCannotHold()
{
    QFETCH(QString, netDir);
    QFETCH(bool, accepted);

    Fixture f;
    f.addLink({QStringLiteral("D:\\F"), f.program, netDir});
    f.launch.run(f.catalogue.currentLink());

    if (accepted) {
        verifyCompleted(f);
        QCOMPARE(f.config().value(InitPath, u"NET DIR"), netDir);
    } else {
        const qsizetype letterBytes = LocalText::byteLength(QStringLiteral("\u0103"));
        // The message tells what holds on this system: how many of the places a letter with a
        // diacritic takes, or nothing about them where it takes one.
        QCOMPARE(f.log.size(), 1);
        const QString message = f.log.first();
        QVERIFY2(message.startsWith(QStringLiteral("message Calea NETDIR este prea lunga")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("127 de caractere")), qPrintable(message));
        if (letterBytes == 2)
            QVERIFY2(message.contains(QStringLiteral("o litera cu diacritice ocupa doua")),
                     qPrintable(message));
        else
            QVERIFY2(!message.contains(QStringLiteral("diacritice")), qPrintable(message));
        QVERIFY(!QFile::exists(f.engine.configFile()));
    }
}

void TestLaunchSequence::unusableConfigurationStopsTheLaunch()
{
    Fixture f;
    f.writeConfig("[\\DRIVERS\\PARADOX\\INIT]\nthis line is not a value\n");
    f.addLink({QStringLiteral("D:\\F"), f.program, QStringLiteral("D:\\Net")});
    f.launch.run(f.catalogue.currentLink());

    QCOMPARE(f.view.messages,
             QStringList{QStringLiteral(
                 "Nu pot lansa aplicatia.Verificati daca calea programului este corecta!")});
    QCOMPARE(f.view.status, QStringLiteral("Se executa Kaldoria "));
    QCOMPARE(f.view.position, 0);
    QVERIFY(!f.view.timerArmed);
    QCOMPARE(f.configText(), QByteArray("[\\DRIVERS\\PARADOX\\INIT]\nthis line is not a value\n"));
}

void TestLaunchSequence::engineFailureLeavesProgressWhereItWas_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("progressText");

    QTest::newRow("engine does not start") << QStringLiteral("ConfigMode") << 1 << 0 << QString();
    QTest::newRow("first delete") << QStringLiteral("DeleteAlias") << 1 << 10
                                  << QStringLiteral("Se configureaza FIRMAALIAS ...");
    QTest::newRow("second add") << QStringLiteral("AddStandardAlias") << 2 << 30
                                << QStringLiteral("Se configureaza LUNAALIAS ...");
    QTest::newRow("last add") << QStringLiteral("AddStandardAlias") << 4 << 70
                              << QStringLiteral("Se configureaza KALDORALIAS ...");
    QTest::newRow("save") << QStringLiteral("SaveConfigFile") << 1 << 70
                          << QStringLiteral("Se configureaza KALDORALIAS ...");
    QTest::newRow("close") << QStringLiteral("Close") << 1 << 100
                           << QStringLiteral("Se executa programul");
}

void TestLaunchSequence::engineFailureLeavesProgressWhereItWas()
{
    QFETCH(QString, operation);
    QFETCH(int, occurrence);
    QFETCH(int, position);
    QFETCH(QString, progressText);

    Fixture f;
    f.addLink({QStringLiteral("D:\\F"), f.program, QStringLiteral("D:\\Net")});
    f.spy.refuse(operation, occurrence);
    f.launch.run(f.catalogue.currentLink());

    QCOMPARE(f.view.messages,
             QStringList{QStringLiteral(
                 "Nu pot lansa aplicatia.Verificati daca calea programului este corecta!")});
    QCOMPARE(f.log.last(), QStringLiteral("message ") + f.view.messages.first());
    QCOMPARE(f.view.status, QStringLiteral("Se executa Kaldoria "));
    QCOMPARE(f.view.position, position);
    QCOMPARE(f.view.progressText, progressText);
    QVERIFY(f.shell.opened.isEmpty());
    QVERIFY(!f.view.timerArmed);
}

void TestLaunchSequence::missingProgramStopsBeforeTheEngine_data()
{
    QTest::addColumn<QString>("name"); // in the temporary folder; empty: an empty path
    QTest::newRow("no such file") << QStringLiteral("Kaldoria 8.5/absent.exe");
    QTest::newRow("a folder") << QStringLiteral("Kaldoria 8.5");
    QTest::newRow("empty path") << QString();
}

void TestLaunchSequence::missingProgramStopsBeforeTheEngine()
{
    QFETCH(QString, name);

    Fixture f;
    f.addLink({QStringLiteral("D:\\F"), name.isEmpty() ? QString() : f.dir.filePath(name),
               QStringLiteral("D:\\Net")});
    f.launch.run(f.catalogue.currentLink());

    QCOMPARE(f.log, (QStringList{QStringLiteral("status Se executa Kaldoria "),
                                 QStringLiteral("message ") + EngineFailedMessage.toString()}));
    QVERIFY(!f.view.timerArmed);
    QVERIFY(!QFile::exists(f.engine.configFile()));
}

void TestLaunchSequence::refusedStartKeepsTheLauncherOpen()
{
    Fixture f;
    f.addLink({QStringLiteral("D:\\F"), f.program, QStringLiteral("D:\\Net")});
    f.shell.refuse = true;
    f.launch.run(f.catalogue.currentLink());

    QCOMPARE(f.log.mid(f.log.size() - 3),
             (QStringList{QStringLiteral("Close"), QStringLiteral("start ") + f.program,
                          QStringLiteral("message ") + EngineFailedMessage.toString()}));
    QVERIFY(!f.view.timerArmed);
    QCOMPARE(f.view.position, 100);
    QCOMPARE(f.view.progressText, QStringLiteral("Se executa programul"));
    // The engine was pointed at the link before the start was tried.
    QCOMPARE(f.config().value(FirmaInfo, u"PATH"), QStringLiteral("D:\\F\\NEW\\FIRMA"));
}

void TestLaunchSequence::foldersTheCodePageCannotHoldStopBeforeTheEngine_data()
{
    QTest::addColumn<QString>("caleBD");
    QTest::addColumn<QString>("netDir");
    // A lone surrogate is text no 8-bit encoding holds, on every system.
    const QString lone = QString(QChar(0xD800));
    QTest::newRow("database folder") << QStringLiteral("D:\\F") + lone << QStringLiteral("D:\\Net");
    QTest::newRow("network folder") << QStringLiteral("D:\\F") << QStringLiteral("D:\\Net") + lone;
#ifdef Q_OS_WIN
    // A Greek letter is in no Central European code page (the tests run in code page 1250);
    // "?" in its place would point the engine at another folder.
    if (!encodable8(u"\u03A9")) {
        QTest::newRow("letter outside the code page")
            << QStringLiteral("D:\\Date\u03A9") << QStringLiteral("D:\\Net");
    }
#endif
}

void TestLaunchSequence::foldersTheCodePageCannotHoldStopBeforeTheEngine()
{
    QFETCH(QString, caleBD);
    QFETCH(QString, netDir);

    Fixture f;
    f.addLink({caleBD, f.program, netDir});
    f.launch.run(f.catalogue.currentLink());

    QCOMPARE(f.log, (QStringList{QStringLiteral("status Se executa Kaldoria "),
                                 QStringLiteral("message ") + EngineFailedMessage.toString()}));
    QVERIFY(!f.view.timerArmed);
    QVERIFY(f.shell.opened.isEmpty());
    QVERIFY(!QFile::exists(f.engine.configFile()));
}

void TestLaunchSequence::netDirFailuresAreSwallowed_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QStringList>("calls");

    const QString open = QStringLiteral("DbiOpenCfgInfoList ") + InitPath;
    QTest::newRow("init: no exit") << QStringLiteral("DbiInit") << false << QStringList{"DbiInit"};
    QTest::newRow("open") << QStringLiteral("DbiOpenCfgInfoList") << false
                          << QStringList{"DbiInit", open, "DbiExit"};
    QTest::newRow("to begin") << QStringLiteral("DbiSetToBegin") << false
                              << QStringList{"DbiInit", open, "DbiSetToBegin", "DbiExit"};
    QTest::newRow("first record") << QStringLiteral("DbiGetNextRecord") << false
                                  << QStringList{"DbiInit", open, "DbiSetToBegin",
                                                 "DbiGetNextRecord", "DbiExit"};
    // The default Paradox settings hold seven values before NET DIR.
    QStringList walk{"DbiInit", open, "DbiSetToBegin"};
    for (int i = 0; i < 8; ++i)
        walk << QStringLiteral("DbiGetNextRecord");
    QTest::newRow("modify record")
        << QStringLiteral("DbiModifyRecord") << false
        << (QStringList(walk) << QStringLiteral("DbiModifyRecord NET DIR=D:\\Net") << "DbiExit");
    // An exception inside the routine ends it at once, without its DbiExit.
    QTest::newRow("exception in a record")
        << QStringLiteral("DbiGetNextRecord") << true
        << QStringList{"DbiInit", open, "DbiSetToBegin", "DbiGetNextRecord"};
    QTest::newRow("exception at modify")
        << QStringLiteral("DbiModifyRecord") << true
        << (QStringList(walk) << QStringLiteral("DbiModifyRecord NET DIR=D:\\Net"));
}

void TestLaunchSequence::netDirFailuresAreSwallowed()
{
    QFETCH(QString, operation);
    QFETCH(bool, throws);
    QFETCH(QStringList, calls);

    Fixture f;
    f.addLink({QStringLiteral("D:\\F"), f.program, QStringLiteral("D:\\Net")});
    if (throws)
        f.spy.refuseByThrowing(operation);
    else
        f.spy.refuse(operation);
    f.launch.run(f.catalogue.currentLink());

    verifyCompleted(f);
    QCOMPARE(f.entries(QStringLiteral("Dbi")), calls);
    QCOMPARE(f.config().value(InitPath, u"NET DIR"), QString());
    QCOMPARE(f.config().value(FirmaInfo, u"PATH"), QStringLiteral("D:\\F\\NEW\\FIRMA"));
}

void TestLaunchSequence::netDirMatchesOnlyAsciiCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("as written") << QStringLiteral("NET DIR") << true;
    QTest::newRow("lower case") << QStringLiteral("net dir") << true;
    QTest::newRow("mixed case") << QStringLiteral("Net dIr") << true;
    QTest::newRow("trailing blank") << QStringLiteral("NET DIR ") << false;
    QTest::newRow("no blank") << QStringLiteral("NETDIR") << false;
    QTest::newRow("dotted capital I") << QStringLiteral("NET D\u0130R") << false;
    QTest::newRow("dotless small i") << QStringLiteral("net d\u0131r") << false;
}

void TestLaunchSequence::netDirMatchesOnlyAsciiCase()
{
    QFETCH(QString, name);
    QFETCH(bool, matches);

    if (!LocalText::holds(name))
        QSKIP("the system's code page has no such letter, so no file can hold this name");
    Fixture f;
    f.writeConfig("[\\DRIVERS\\PARADOX\\INIT]\nTYPE=FILE\n" + encode8(name) +
                  "=old\nLEVEL=4\nNET DIRS=other\n");
    QVERIFY(LaunchSequence::setNetDir(f.spy, QStringLiteral("D:\\Net")));

    const EngineConfig config = f.config();
    QCOMPARE(config.value(InitPath, name),
             matches ? QStringLiteral("D:\\Net") : QStringLiteral("old"));
    QCOMPARE(config.value(InitPath, u"NET DIRS"), QStringLiteral("other"));
    // The walk stops at the first match; otherwise it reads past the last value.
    QCOMPARE(f.entries(QStringLiteral("DbiGetNextRecord")).size(), matches ? 2 : 5);
    QCOMPARE(f.log.last(), QStringLiteral("DbiExit"));
}

QTEST_GUILESS_MAIN(TestLaunchSequence)
#include "tst_launchsequence.moc"
