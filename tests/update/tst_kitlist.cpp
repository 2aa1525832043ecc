#include "TestServer.h"
#include "core/Errors.h"
#include "core/TextCodec8.h"
#include "update/KitList.h"
#include "update/UpdateServer.h"
#include "update/UpdateSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

class TestKitList : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void plainFileName_data();
    void plainFileName();
    void plainFolderName_data();
    void plainFolderName();
    void resourceUrl_data();
    void resourceUrl();
    void folderPaths_data();
    void folderPaths();
    void fetch_data();
    void fetch();
    void unreadableFileThrows();
};

void TestKitList::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one, no break") << "setup.exe" << QStringList{"setup.exe"};
    QTest::newRow("one, final break adds none") << "setup.exe\r\n" << QStringList{"setup.exe"};
    QTest::newRow("CR LF") << "a\r\nb\r\nc" << QStringList{"a", "b", "c"};
    QTest::newRow("LF") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("CR") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\rb\nc\r\nd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("blank line inside") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("blank line at the end") << "a\r\nb\r\n\r\n" << QStringList{"a", "b", ""};
    QTest::newRow("only a break") << "\n" << QStringList{""};
    QTest::newRow("starts with a break") << "\r\na" << QStringList{"", "a"};
    QTest::newRow("nothing trimmed") << " a \t\r\n b" << QStringList{" a \t", " b"};
}

void TestKitList::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(splitKitList(text), names);
}

void TestKitList::plainFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");

    QTest::newRow("file") << "setup.exe" << true;
    QTest::newRow("spaces and dots") << " kit v2..zip" << true;
    QTest::newRow("starts with dots") << "..kit" << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("actualizare-ă.exe") << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("parent path") << "../x" << false;
    QTest::newRow("subfolder") << "sub/x" << false;
    QTest::newRow("backslash") << "sub\\x" << false;
    QTest::newRow("windows parent") << "..\\x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("drive") << "C:x" << false;
    QTest::newRow("stream") << "setup.exe:evil" << false;
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << false;
    QTest::newRow("tab") << "a\tb" << false;
    QTest::newRow("DEL") << QString("a") + QChar(0x7f) << false;

    // What Windows cannot store, refused on every system alike.
    for (const char* reserved : {"CON", "con", "PRN", "AUX", "NUL", "Nul", "COM1", "com9", "COM0",
                                 "LPT1", "LPT9", "CONIN$", "conout$"}) {
        QTest::addRow("reserved %s", reserved) << reserved << false;
        QTest::addRow("reserved %s.txt", reserved) << QString(reserved) + ".txt" << false;
    }
    QTest::newRow("reserved with two extensions") << "nul.tar.gz" << false;
    QTest::newRow("reserved, blank before the extension") << "CON .txt" << false;
    QTest::newRow("reserved, superscript digit") << QString::fromUtf8("COM\u00b9") << false;
    QTest::newRow("reserved, superscript digit 3") << QString::fromUtf8("lpt\u00b3.log") << false;
    QTest::newRow("reserved name inside a longer one") << "CONFIG.SYS" << true;
    QTest::newRow("reserved name as extension") << "setup.con" << true;
    QTest::newRow("reserved name with a suffix") << "COM10" << true;
    QTest::newRow("reserved name after a prefix") << "xNUL" << true;
    for (const char* c : {"<", ">", "\"", "|", "?", "*"})
        QTest::addRow("character %s", c) << QString("kit") + c + "1.exe" << false;
    QTest::newRow("trailing dot") << "setup.exe." << false;
    QTest::newRow("trailing blank") << "setup.exe " << false;
    QTest::newRow("only dots") << "..." << false;
    QTest::newRow("only a blank") << " " << false;
    QTest::newRow("C1 control") << QString("a") + QChar(0x85) + "b" << false;
    QTest::newRow("last C1 control") << QString("a") + QChar(0x9f) << false;
    QTest::newRow("first character after C1") << QString("a") + QChar(0xa0) + "b" << true;
    // "setup\u202Eexe.txt" shows as "setuptxt.exe": a name that lies about its kind.
    for (const ushort bidi : {0x061c, 0x200e, 0x200f, 0x202a, 0x202b, 0x202c, 0x202d, 0x202e,
                              0x2066, 0x2067, 0x2068, 0x2069}) {
        QTest::addRow("bidirectional control U+%04X", bidi)
            << QString("setup") + QChar(bidi) + "exe.txt" << false;
    }
    QTest::newRow("right-to-left letters") << QString::fromUtf8("\u05e2\u05d1.txt") << true;
}

void TestKitList::plainFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFileName(name), plain);
}

void TestKitList::plainFolderName_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("plain");

    QTest::newRow("version") << "2.03" << true;
    // "v." would be stored by Windows as "v".
    QTest::newRow("empty gives v.") << "" << false;
    QTest::newRow("trailing space") << "2.02 " << false;
    QTest::newRow("trailing dot") << "2.02." << false;
    QTest::newRow("reserved device name is not the whole name") << "CON" << true;
    QTest::newRow("separator") << "2/../../x" << false;
    QTest::newRow("backslash") << "2\\..\\x" << false;
    QTest::newRow("colon") << "2:03" << false;
    QTest::newRow("control") << "2.03\x1b" << false;
}

void TestKitList::plainFolderName()
{
    QFETCH(QString, version);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFolderName(version), plain);
}

void TestKitList::resourceUrl_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");

    const QString base = QStringLiteral("https://u.example/s/");
    QTest::newRow("version file") << "VER.txt" << base + "VER.txt";
    QTest::newRow("space") << "a b.exe" << base + "a%20b.exe";
    QTest::newRow("slash stays in the segment") << "../x" << base + "..%2Fx";
    QTest::newRow("query and fragment") << "a?b#c" << base + "a%3Fb%23c";
    QTest::newRow("percent") << "100%.zip" << base + "100%25.zip";
    // Names travel in the system's 8-bit encoding: UTF-8 here, the ANSI code page on Windows.
#ifdef Q_OS_WIN
    if (GetACP() == 1250)
        QTest::newRow("non-ASCII") << QString::fromUtf8("ă") << base + "%E3";
#else
    QTest::newRow("non-ASCII") << QString::fromUtf8("ă") << base + "%C4%83";
#endif
    // A name written in another code page keeps its one byte.
    QTest::newRow("byte that is not UTF-8") << decode8("kit\xE3.exe") << base + "kit%E3.exe";
}

void TestKitList::resourceUrl()
{
    QFETCH(QString, name);
    QFETCH(QString, url);
    QCOMPARE(UpdateServer::resourceUrl(QStringLiteral("https://u.example/s/"), name), url);
    const QString kitUrl = UpdateServer::kitFileUrl(QStringLiteral("https://u.example/s/"), name);
    QCOMPARE(kitUrl, QString(url).replace(QLatin1String("/s/"), QLatin1String("/s/UPGRADE/")));
}

void TestKitList::folderPaths_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("versionFolder");

    QTest::newRow("with separator") << "/opt/startora/"
                                    << "/opt/startora/Kit/v.2.03";
    QTest::newRow("without separator") << "/opt/startora"
                                       << "/opt/startora/Kit/v.2.03";
    QTest::newRow("native separator") << "C:\\Startora\\"
                                      << "C:\\Startora\\Kit/v.2.03";
}

void TestKitList::folderPaths()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, versionFolder);
    QCOMPARE(versionFolderPath(programFolder, QStringLiteral("2.03")), versionFolder);
    QCOMPARE(kitFilePath(versionFolder, QStringLiteral("setup.exe")), versionFolder + "/setup.exe");
}

void TestKitList::fetch_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("offline") << false << QByteArray() << false << QStringList{};
    QTest::newRow("empty file") << true << QByteArray() << true << QStringList{};
    QTest::newRow("three names") << true << QByteArray("setup.exe\r\nreadme.txt\r\ndata.zip\r\n")
                                 << true << QStringList{"setup.exe", "readme.txt", "data.zip"};
    QTest::newRow("byte that is not UTF-8")
        << true << QByteArray("kit\xE3.exe\r\nb\xFE.txt") << true
        << QStringList{decode8("kit\xE3.exe"), decode8("b\xFE.txt")};
    QTest::newRow("over the size cap")
        << true << QByteArray(UpdateSettings::limits().smallFileMaxBytes + 1, 'a') << false
        << QStringList{};
}

void TestKitList::fetch()
{
    QFETCH(bool, online);
    QFETCH(QByteArray, body);
    QFETCH(bool, fetched);
    QFETCH(QStringList, names);

    QTemporaryDir temp;
    TestServer server;
    server.setBody("/Upgrade.txt", body.toStdString());
    UpdateSettings::setUpdateBaseUrl(
        online ? server.baseUrl() : QStringLiteral("http://127.0.0.1:%1/").arg(closedPort()));

    const FetchedKitList kit = fetchKitList(temp.path() + "/");
    QCOMPARE(kit.fetched, fetched);
    QCOMPARE(kit.names, names);
    QCOMPARE(QFile::exists(temp.filePath(QStringLiteral("tempVERS.QZ"))), fetched);
}

void TestKitList::unreadableFileThrows()
{
    QTemporaryDir temp;
    QVERIFY_THROWS_EXCEPTION(Error, UpdateServer::readFetchedFile(temp.filePath("missing")));
    QVERIFY_THROWS_EXCEPTION(Error, UpdateServer::readFetchedFile(temp.path()));
}

QTEST_GUILESS_MAIN(TestKitList)
#include "tst_kitlist.moc"
