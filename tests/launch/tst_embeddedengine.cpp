#include "LocalText.h"

#include "core/Errors.h"
#include "launch/EmbeddedEngine.h"
#include "launch/EngineConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString InitPath = QStringLiteral("\\DRIVERS\\PARADOX\\INIT");
const QString FirmaInfo = QStringLiteral("\\DATABASES\\FIRMAALIAS\\DB INFO");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Walks the Paradox settings to "NET DIR" the way a caller of the configuration functions does.
DatabaseEngine::Handle openAtNetDir(DatabaseEngine& engine, ConfigNode& node)
{
    DatabaseEngine::Handle list = DatabaseEngine::NoHandle;
    if (engine.DbiOpenCfgInfoList(DatabaseEngine::OpenMode::ReadWrite,
                                  DatabaseEngine::ConfigScope::Persistent, InitPath,
                                  list) != DatabaseEngine::Ok)
        return DatabaseEngine::NoHandle;
    while (engine.DbiGetNextRecord(list, DatabaseEngine::RecordLock::Read, node) ==
           DatabaseEngine::Ok) {
        if (node.name() == QStringLiteral("NET DIR"))
            return list;
    }
    return DatabaseEngine::NoHandle;
}

} // namespace

class TestEmbeddedEngine : public QObject
{
    Q_OBJECT

private slots:
    void missingFileIsCreatedWithDefaults();
    void unusableFileStopsTheStart_data();
    void unusableFileStopsTheStart();
    void saveFailsWhenTheFileCannotBeWritten();
    void refusesTextsThatBreakTheFile_data();
    void refusesTextsThatBreakTheFile();
    void aliasesAreReplacedNotDuplicated();
    void eachStartReadsTheFileAnew();
    void fileMendedAfterAFailedLaunchIsReadAgain();
    void modifiedRecordReachesTheFileAtOnce();
    void configurationFunctionsRefuseMisuse();
};

void TestEmbeddedEngine::missingFileIsCreatedWithDefaults()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new/folder/engine.conf"));
    EmbeddedEngine engine(file);
    QCOMPARE(engine.ConfigMode(), DatabaseEngine::ConfigScope::All);

    const EngineConfig config = EngineConfig::parse(readFile(file));
    QCOMPARE(config, EngineConfig::defaults());
    QStringList names;
    for (const ConfigValue& value : config.values(InitPath))
        names.append(value.name);
    QCOMPARE(names, (QStringList{"VERSION", "TYPE", "LANGDRIVER", "BLOCK SIZE", "FILL FACTOR",
                                 "LEVEL", "STRICTINTEGRTY", "NET DIR"}));
    engine.Close();
}

void TestEmbeddedEngine::unusableFileStopsTheStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");

    QTest::newRow("not a value") << QByteArray("[\\DRIVERS\\PARADOX\\INIT]\nNET DIR\n") << false;
    QTest::newRow("value before any node") << QByteArray("NET DIR=C:\\\n") << false;
    QTest::newRow("node twice") << QByteArray("[\\A]\n[\\a]\n") << false;
    QTest::newRow("a folder in its place") << QByteArray() << true;
}

void TestEmbeddedEngine::unusableFileStopsTheStart()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("engine.conf"));
    if (folder)
        QVERIFY(QDir().mkpath(file));
    else
        writeFile(file, content);

    EmbeddedEngine engine(file);
    QVERIFY_THROWS_EXCEPTION(Error, engine.ConfigMode());
    QCOMPARE(engine.DbiInit(), DatabaseEngine::CannotStart);
    QVERIFY_THROWS_EXCEPTION(Error, engine.DeleteAlias(QStringLiteral("FIRMAALIAS")));
    // The file is left for the user to mend, not replaced by the defaults.
    QCOMPARE(readFile(file), content);
    QCOMPARE(QFileInfo(file).isDir(), folder);
}

void TestEmbeddedEngine::saveFailsWhenTheFileCannotBeWritten()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("engine"));
    const QString file = folder + QStringLiteral("/engine.conf");
    EmbeddedEngine engine(file);
    engine.ConfigMode();
    QCOMPARE(engine.DbiInit(), DatabaseEngine::Ok);
    ConfigNode node;
    const DatabaseEngine::Handle list = openAtNetDir(engine, node);
    QVERIFY(list != DatabaseEngine::NoHandle);

    // A plain file where the folder was: no permission can make that writable, even for root.
    QVERIFY(QDir(folder).removeRecursively());
    writeFile(folder, "in the way");

    engine.AddStandardAlias(QStringLiteral("FIRMAALIAS"), QStringLiteral("D:\\F"),
                            QStringLiteral("PARADOX"));
    QVERIFY_THROWS_EXCEPTION(Error, engine.SaveConfigFile());
    node.setValue(QStringLiteral("D:\\Net"));
    QCOMPARE(engine.DbiModifyRecord(list, node, true), DatabaseEngine::WriteFailed);
    QCOMPARE(readFile(folder), QByteArray("in the way"));
    QCOMPARE(engine.DbiExit(), DatabaseEngine::Ok);
    engine.Close();
}

void TestEmbeddedEngine::refusesTextsThatBreakTheFile_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("folder");

    const QString alias = QStringLiteral("FIRMAALIAS");
    const QString folder = QStringLiteral("D:\\F");
    QTest::newRow("line feed in folder") << alias << QStringLiteral("D:\\F\n[\\X]");
    QTest::newRow("carriage return in folder") << alias << QStringLiteral("D:\\F\r");
    QTest::newRow("NUL in folder") << alias << QStringLiteral("D:\\F") + QChar::Null + u'x';
    QTest::newRow("line feed in alias") << QStringLiteral("FIRMA\nALIAS") << folder;
    QTest::newRow("NUL in alias") << QStringLiteral("FIRMA") + QChar::Null << folder;
    QTest::newRow("separator in alias") << QStringLiteral("FIRMA\\ALIAS") << folder;
    QTest::newRow("empty alias") << QString() << folder;
}

void TestEmbeddedEngine::refusesTextsThatBreakTheFile()
{
    QFETCH(QString, alias);
    QFETCH(QString, folder);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("engine.conf"));
    EmbeddedEngine engine(file);
    engine.AddStandardAlias(QStringLiteral("KALDOR"), QStringLiteral("D:\\K"),
                            QStringLiteral("PARADOX"));

    QVERIFY_THROWS_EXCEPTION(Error, engine.AddStandardAlias(alias, folder, "PARADOX"));
    if (folder == QStringLiteral("D:\\F"))
        QVERIFY_THROWS_EXCEPTION(Error, engine.DeleteAlias(alias));
    engine.SaveConfigFile();

    // Nothing half-made, and the alias that was there before is still there.
    const EngineConfig config = EngineConfig::parse(readFile(file));
    QCOMPARE(config.paths(),
             (QStringList{InitPath, QStringLiteral("\\DATABASES\\KALDOR\\DB INFO")}));
}

void TestEmbeddedEngine::aliasesAreReplacedNotDuplicated()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("engine.conf"));
    EmbeddedEngine engine(file);
    const QString paradox = QStringLiteral("PARADOX");
    engine.AddStandardAlias(QStringLiteral("FIRMAALIAS"), QStringLiteral("D:\\Old"), paradox);
    engine.AddStandardAlias(QStringLiteral("FIRMAALIAS2"), QStringLiteral("D:\\Two"), paradox);

    QVERIFY_THROWS_EXCEPTION(Error, engine.AddStandardAlias(QStringLiteral("firmaalias"),
                                                            QStringLiteral("D:\\X"), paradox));
    QVERIFY_THROWS_EXCEPTION(Error,
                             engine.AddStandardAlias(QStringLiteral("NOU"), QStringLiteral("D:\\X"),
                                                     QStringLiteral("NODRIVER")));
    // Removing goes by name, whatever its case, and takes only that alias.
    engine.DeleteAlias(QStringLiteral("firmaAlias"));
    engine.DeleteAlias(QStringLiteral("NEVER ADDED"));
    // Folders are kept as given: separators, a final separator, an empty folder.
    const QString folder = QStringLiteral("\\\\srv\\share\\\\a=b \\");
    engine.AddStandardAlias(QStringLiteral("FIRMAALIAS"), folder, paradox);
    engine.AddStandardAlias(QStringLiteral("EMPTY"), QString(), paradox);
    engine.SaveConfigFile();
    engine.Close();

    const EngineConfig config = EngineConfig::parse(readFile(file));
    QCOMPARE(config.paths(),
             (QStringList{InitPath, QStringLiteral("\\DATABASES\\FIRMAALIAS2\\DB INFO"), FirmaInfo,
                          QStringLiteral("\\DATABASES\\EMPTY\\DB INFO")}));
    QCOMPARE(
        config.values(FirmaInfo),
        (QList<ConfigValue>{{"TYPE", "STANDARD"}, {"PATH", folder}, {"DEFAULT DRIVER", paradox}}));
    QCOMPARE(config.value(QStringLiteral("\\DATABASES\\EMPTY\\DB INFO"), u"PATH"), QString());
}

void TestEmbeddedEngine::eachStartReadsTheFileAnew()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("engine.conf"));
    EmbeddedEngine engine(file);
    engine.AddStandardAlias(QStringLiteral("UNSAVED"), QStringLiteral("D:\\U"),
                            QStringLiteral("PARADOX"));
    engine.Close();
    writeFile(file, readFile(file) + "\n[\\DATABASES\\BYHAND\\DB INFO]\nPATH=D:\\H\n");

    engine.ConfigMode();
    engine.SaveConfigFile();
    const EngineConfig config = EngineConfig::parse(readFile(file));
    QVERIFY(!config.containsTree(QStringLiteral("\\DATABASES\\UNSAVED")));
    QCOMPARE(config.value(QStringLiteral("\\DATABASES\\BYHAND\\DB INFO"), u"PATH"),
             QStringLiteral("D:\\H"));
}

// A launch that fails leaves the session active. The user then mends the file; the
// next launch must work from the mended file and keep what the user wrote.
void TestEmbeddedEngine::fileMendedAfterAFailedLaunchIsReadAgain()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("engine.conf"));
    writeFile(file, "[\\DRIVERS\\DBASE\\INIT]\nNET DIR=\n");
    EmbeddedEngine engine(file);
    const QString firma = QStringLiteral("FIRMAALIAS");
    const QString paradox = QStringLiteral("PARADOX");

    engine.ConfigMode();
    engine.DeleteAlias(firma);
    QVERIFY_THROWS_EXCEPTION(Error,
                             engine.AddStandardAlias(firma, QStringLiteral("D:\\A"), paradox));

    writeFile(file,
              EngineConfig::defaults().toText() + "\n[\\DATABASES\\BYHAND\\DB INFO]\nPATH=D:\\H\n");
    engine.ConfigMode();
    engine.DeleteAlias(firma);
    engine.AddStandardAlias(firma, QStringLiteral("D:\\B"), paradox);
    engine.SaveConfigFile();
    engine.Close();

    const EngineConfig config = EngineConfig::parse(readFile(file));
    QCOMPARE(config.value(FirmaInfo, u"PATH"), QStringLiteral("D:\\B"));
    QCOMPARE(config.value(QStringLiteral("\\DATABASES\\BYHAND\\DB INFO"), u"PATH"),
             QStringLiteral("D:\\H"));
    QVERIFY(config.containsTree(InitPath));
}

void TestEmbeddedEngine::modifiedRecordReachesTheFileAtOnce()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("engine.conf"));
    EmbeddedEngine engine(file);
    QCOMPARE(engine.DbiInit(), DatabaseEngine::Ok);
    ConfigNode node;
    const DatabaseEngine::Handle list = openAtNetDir(engine, node);
    QVERIFY(list != DatabaseEngine::NoHandle);

    const QString netDir =
        QStringLiteral("\\\\server\\net dir\\") + LocalText::letterS() + QStringLiteral("\\");
    node.setValue(netDir);
    QCOMPARE(engine.DbiModifyRecord(list, node, true), DatabaseEngine::Ok);
    // Before DbiExit, and with the list never closed.
    QCOMPARE(EngineConfig::parse(readFile(file)).value(InitPath, u"NET DIR"), netDir);
    QCOMPARE(engine.DbiExit(), DatabaseEngine::Ok);
    QCOMPARE(engine.DbiExit(), DatabaseEngine::NotInitialized);

    QList<ConfigValue> expected = EngineConfig::defaults().values(InitPath);
    expected.last().value = netDir;
    QCOMPARE(EngineConfig::parse(readFile(file)).values(InitPath), expected);
}

void TestEmbeddedEngine::configurationFunctionsRefuseMisuse()
{
    using E = DatabaseEngine;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("engine.conf"));
    writeFile(file, "[\\DRIVERS\\PARADOX\\INIT]\nLANGDRIVER=" + QByteArray(128, 'x') +
                        "\nNET DIR=C:\\\n");
    EmbeddedEngine engine(file);
    E::Handle list = E::NoHandle;
    ConfigNode node;

    QCOMPARE(engine.DbiOpenCfgInfoList(E::OpenMode::ReadWrite, E::ConfigScope::Persistent, InitPath,
                                       list),
             E::NotInitialized);
    QCOMPARE(engine.DbiInit(), E::Ok);
    QCOMPARE(engine.DbiOpenCfgInfoList(E::OpenMode::ReadWrite, E::ConfigScope::Persistent,
                                       QStringLiteral("\\DRIVERS\\NONE\\INIT"), list),
             E::NoSuchNode);
    QCOMPARE(
        engine.DbiOpenCfgInfoList(E::OpenMode::ReadWrite, E::ConfigScope::Session, InitPath, list),
        E::NotSupported);
    QCOMPARE(engine.DbiGetNextRecord(E::Handle(99), E::RecordLock::Read, node), E::InvalidHandle);

    QCOMPARE(engine.DbiOpenCfgInfoList(E::OpenMode::ReadOnly, E::ConfigScope::Persistent, InitPath,
                                       list),
             E::Ok);
    QCOMPARE(engine.DbiModifyRecord(list, node, true), E::ReadOnlyList);

    QCOMPARE(engine.DbiOpenCfgInfoList(E::OpenMode::ReadWrite, E::ConfigScope::Persistent, InitPath,
                                       list),
             E::Ok);
    QCOMPARE(engine.DbiModifyRecord(list, node, true), E::NoCurrentRecord);
    // A value longer than a node holds is refused rather than handed out cut.
    QCOMPARE(engine.DbiGetNextRecord(list, E::RecordLock::Read, node), E::InvalidNode);
    QCOMPARE(engine.DbiGetNextRecord(list, E::RecordLock::Read, node), E::Ok);
    QCOMPARE(node.name(), QStringLiteral("NET DIR"));
    QCOMPARE(node.value(), QStringLiteral("C:\\"));
    ConfigNode renamed = node;
    renamed.setName(QStringLiteral("LANGDRIVER"));
    QCOMPARE(engine.DbiModifyRecord(list, renamed, true), E::InvalidNode);
    QCOMPARE(engine.DbiGetNextRecord(list, E::RecordLock::Read, node), E::EndOfList);
    QCOMPARE(engine.DbiSetToBegin(list), E::Ok);
    QCOMPARE(engine.DbiGetNextRecord(list, E::RecordLock::Read, node), E::InvalidNode);
    QCOMPARE(engine.DbiExit(), E::Ok);
    QCOMPARE(engine.DbiSetToBegin(list), E::InvalidHandle);

    // None of it touched the file.
    QCOMPARE(readFile(file),
             "[\\DRIVERS\\PARADOX\\INIT]\nLANGDRIVER=" + QByteArray(128, 'x') + "\nNET DIR=C:\\\n");
}

QTEST_GUILESS_MAIN(TestEmbeddedEngine)
#include "tst_embeddedengine.moc"
