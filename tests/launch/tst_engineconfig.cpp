#include "LocalText.h"

#include "core/Errors.h"
#include "launch/EngineConfig.h"

#include <QtTest>

namespace {
const QString Node = QStringLiteral("\\DRIVERS\\PARADOX\\INIT");
}

class TestEngineConfig : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBackExactly_data();
    void valuesComeBackExactly();
    void readsHandEditedFiles();
    void namesTheLineThatCannotBeRead_data();
    void namesTheLineThatCannotBeRead();
    void refusesWhatWouldChangeTheStructure_data();
    void refusesWhatWouldChangeTheStructure();
    void removesOnlyTheTreeUnderAPath();
};

void TestEngineConfig::valuesComeBackExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    QTest::newRow("backslashes") << QStringLiteral("PATH") << QStringLiteral("\\\\srv\\a\\\\b\\");
    QTest::newRow("empty") << QStringLiteral("NET DIR") << QString();
    QTest::newRow("equals and hash") << QStringLiteral("X") << QStringLiteral("=a=#b;[c]");
    QTest::newRow("blanks kept") << QStringLiteral(" SPACED NAME ") << QStringLiteral("  v  ");
    QTest::newRow("diacritics") << QStringLiteral("DIR")
                                << QStringLiteral("D:\\") + LocalText::letterS() + QStringLiteral("coal\u0103");
    // A byte that is not valid in the system's encoding, as an old list file may carry: not UTF-8,
    // and not a character of code page 1250 either.
    QTest::newRow("stray byte") << QStringLiteral("DIR") << decode8("D:\\x\x81");
    QTest::newRow("bracket inside name") << QStringLiteral("A[1]") << QStringLiteral("]");
}

void TestEngineConfig::valuesComeBackExactly()
{
    QFETCH(QString, name);
    QFETCH(QString, value);

    EngineConfig config = EngineConfig::defaults();
    config.setValue(QStringLiteral("\\DATABASES\\A]B\\DB INFO"), name, value);
    config.setValue(Node, name, value);

    const EngineConfig back = EngineConfig::parse(config.toText());
    QCOMPARE(back, config);
    QCOMPARE(back.value(Node, name), value);
    QCOMPARE(back.toText(), config.toText());
}

void TestEngineConfig::readsHandEditedFiles()
{
    const QByteArray text = "\xEF\xBB\xBF# edited by hand\r\n"
                            "\r\n"
                            "[\\Drivers\\Paradox\\Init]\r\n"
                            "  \r\n"
                            "NET DIR=C:\\net\r\n"
                            "# LEVEL=3\n"
                            "LEVEL=4";
    const EngineConfig config = EngineConfig::parse(text);
    QCOMPARE(config.paths(), QStringList{QStringLiteral("\\Drivers\\Paradox\\Init")});
    QCOMPARE(config.values(Node), (QList<ConfigValue>{{"NET DIR", "C:\\net"}, {"LEVEL", "4"}}));
    QCOMPARE(config.value(Node, u"net dir"), QStringLiteral("C:\\net"));
}

void TestEngineConfig::namesTheLineThatCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");

    QTest::newRow("value before a node") << QByteArray("# c\nA=1\n") << 2;
    QTest::newRow("no equals") << QByteArray("[\\A]\nX=1\nNET DIR\n") << 3;
    QTest::newRow("unclosed node") << QByteArray("[\\A\n") << 1;
    QTest::newRow("relative path") << QByteArray("[A\\B]\n") << 1;
    QTest::newRow("empty step") << QByteArray("[\\A\\\\B]\n") << 1;
    QTest::newRow("final separator") << QByteArray("[\\A\\]\n") << 1;
    QTest::newRow("node twice") << QByteArray("[\\A]\nX=1\n[\\a]\n") << 3;
    QTest::newRow("name twice") << QByteArray("[\\A]\nX=1\nx=2\n") << 3;
    QTest::newRow("empty name") << QByteArray("[\\A]\n=1\n") << 2;
    QTest::newRow("NUL in value") << QByteArray("[\\A]\nX=a\0b\n", 12) << 2;
    QTest::newRow("lone CR inside") << QByteArray("[\\A]\nX=a\rb\n") << 2;
}

void TestEngineConfig::namesTheLineThatCannotBeRead()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);

    try {
        EngineConfig::parse(text);
        QFAIL("parsed");
    } catch (const Error& error) {
        QVERIFY2(error.message().startsWith(QStringLiteral("Line %1 ").arg(line)),
                 qPrintable(error.message()));
    }
}

void TestEngineConfig::refusesWhatWouldChangeTheStructure_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    const QString path = QStringLiteral("\\A");
    const QString name = QStringLiteral("N");
    const QString value = QStringLiteral("v");
    QTest::newRow("LF in value") << path << name << QStringLiteral("v\n[\\B]");
    QTest::newRow("CR in value") << path << name << QStringLiteral("v\r");
    QTest::newRow("NUL in value") << path << name << QStringLiteral("v") + QChar::Null;
    QTest::newRow("LF in name") << path << QStringLiteral("N\nM") << value;
    QTest::newRow("NUL in name") << path << QStringLiteral("N") + QChar::Null << value;
    QTest::newRow("equals in name") << path << QStringLiteral("N=M") << value;
    QTest::newRow("name like a comment") << path << QStringLiteral("#N") << value;
    QTest::newRow("name like a node") << path << QStringLiteral("[N]") << value;
    QTest::newRow("empty name") << path << QString() << value;
    QTest::newRow("LF in path") << QStringLiteral("\\A\n") << name << value;
    QTest::newRow("relative path") << QStringLiteral("A") << name << value;
    QTest::newRow("empty path") << QString() << name << value;
}

void TestEngineConfig::refusesWhatWouldChangeTheStructure()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, value);

    EngineConfig config = EngineConfig::defaults();
    QVERIFY_THROWS_EXCEPTION(Error, config.setValue(path, name, value));
    QCOMPARE(config, EngineConfig::defaults());
}

void TestEngineConfig::removesOnlyTheTreeUnderAPath()
{
    EngineConfig config;
    config.setValue(QStringLiteral("\\DATABASES\\FIRMA\\DB INFO"), "PATH", "1");
    config.setValue(QStringLiteral("\\DATABASES\\FIRMA\\EXTRA\\DEEP"), "X", "2");
    config.setValue(QStringLiteral("\\DATABASES\\FIRMA2\\DB INFO"), "PATH", "3");
    config.setValue(QStringLiteral("\\DATABASES"), "NOTE", "4");

    QVERIFY(config.containsTree(u"\\databases\\firma"));
    QVERIFY(!config.contains(u"\\DATABASES\\FIRMA"));
    QCOMPARE(config.removeTree(u"\\databases\\Firma"), 2);
    QCOMPARE(config.paths(), (QStringList{QStringLiteral("\\DATABASES\\FIRMA2\\DB INFO"),
                                          QStringLiteral("\\DATABASES")}));
    QCOMPARE(config.removeTree(u"\\DATABASES\\FIRMA"), 0);
}

QTEST_GUILESS_MAIN(TestEngineConfig)
#include "tst_engineconfig.moc"
