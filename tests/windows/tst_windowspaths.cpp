// The launcher's folders, text and program starts as Windows itself gives them: each expected
// value comes from the Windows API, not from Qt, so the test shows that the two agree.
#include "catalogue/ListFile.h"
#include "catalogue/VirtualTable.h"
#include "core/OsServices.h"
#include "core/TextCodec8.h"
#include "launch/EmbeddedEngine.h"
#include "launch/LaunchSequence.h"
#include "launch/LaunchView.h"
#include "ui/DesktopShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// qt_windows.h first: the others need its declarations.
#include <qt_windows.h>
// clang-format off
#include <knownfolders.h>
#include <shlobj.h>
// clang-format on

namespace {

QString moduleFileName()
{
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return QString::fromWCharArray(buffer, int(length));
}

QString longPathName(const QString& path)
{
    const auto* source = reinterpret_cast<const wchar_t*>(path.utf16());
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetLongPathNameW(source, buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? QString::fromWCharArray(buffer, int(length)) : path;
}

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)))
        folder = QString::fromWCharArray(path);
    CoTaskMemFree(path);
    return folder;
}

// The marker program writes "<its path>.ran" with the number of arguments it was given.
QString markerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/startora_marker.exe");
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Keeps the messages; shows nothing.
class MessageView final : public LaunchView
{
public:
    void setStatusText(const QString&) override {}
    void setProgressPosition(int) override {}
    void setProgressText(const QString&) override {}
    void showPlainMessage(const QString& text) override { messages.append(text); }
    void enableTimer1() override {}

    QStringList messages;
};

// The desktop's shell, as the main window uses it, noting what it was given.
class NotingShell final : public DesktopShell
{
public:
    bool open(const QString& target) override
    {
        started.append(target);
        return DesktopShell::open(target);
    }

    QStringList started;
};

} // namespace

class TestWindowsPaths : public QObject
{
    Q_OBJECT
private slots:
    void programFolderIsTheExecutablesFolder();
    void tempFolderIsTheUsersOwn();
    void textGoesThroughTheAnsiCodePage();
    void commaBelowLettersKeepTheirLetter_data();
    void commaBelowLettersKeepTheirLetter();
    void listFileKeepsCodePageLetters();
    void launchStartsTheExecutableDirectly();
    void backupToolIsFoundBesideTheProgram_data();
    void backupToolIsFoundBesideTheProgram();
    void engineFileIsUnderLocalAppData();
};

void TestWindowsPaths::programFolderIsTheExecutablesFolder()
{
    const QString exe = moduleFileName();
    const QString folder = OsServices::programFolder();
    QVERIFY2(folder.endsWith(u'\\'), qPrintable(folder));
    QCOMPARE(folder.compare(exe.left(exe.lastIndexOf(u'\\') + 1), Qt::CaseInsensitive), 0);
    // Files of the launcher are named by appending their bare name.
    QVERIFY(QFileInfo::exists(folder + QFileInfo(exe).fileName()));
}

void TestWindowsPaths::tempFolderIsTheUsersOwn()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    QVERIFY(length > 0 && length <= MAX_PATH);
    const QString expected = longPathName(QString::fromWCharArray(buffer, int(length)));

    const QString folder = OsServices::tempFolder();
    QVERIFY2(folder.endsWith(u'\\'), qPrintable(folder));
    QCOMPARE(longPathName(folder).compare(expected, Qt::CaseInsensitive), 0);
    // The update's temporary files are named by appending a bare name.
    QFile file(folder + QStringLiteral("startora-probe.txt"));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    file.remove();
}

// Every byte but NUL decodes to what MultiByteToWideChar gives for the ANSI code page, and
// encodes back to itself.
void TestWindowsPaths::textGoesThroughTheAnsiCodePage()
{
    if (GetACP() == CP_UTF8)
        QSKIP("the ANSI code page is UTF-8; its bytes are not characters one by one");
    CPINFO info{};
    QVERIFY(GetCPInfo(CP_ACP, &info));
    if (info.MaxCharSize != 1)
        QSKIP("a double-byte ANSI code page; these cases are for single-byte ones");

    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        wchar_t wide[2];
        const int count = MultiByteToWideChar(CP_ACP, 0, &byte, 1, wide, 2);
        QVERIFY(count > 0);
        const QString expected = QString::fromWCharArray(wide, count);
        const QString text = decode8(QByteArray(1, byte));
        QVERIFY2(text == expected, qPrintable(QStringLiteral("byte 0x%1").arg(b, 2, 16)));
        QVERIFY2(encode8(text) == QByteArray(1, byte),
                 qPrintable(QStringLiteral("byte 0x%1 does not come back").arg(b, 2, 16)));
    }
    // The Windows test run uses code page 1250, where these are the Romanian letters.
    if (GetACP() == 1250) {
        QCOMPARE(decode8("\xBA\xFE"), QStringLiteral("\u015F\u0163"));
        QCOMPARE(encode8(u"\u015F\u0163"), QByteArray("\xBA\xFE"));
    }
}

// What a Romanian keyboard types: S and T with a comma below, which no single-byte code page
// has, are kept as the cedilla letters of code page 1250 instead of becoming "?".
void TestWindowsPaths::commaBelowLettersKeepTheirLetter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("readBack");

    QTest::newRow("small letters") << QStringLiteral("Timi\u0219oara, Pia\u021Ba")
                                   << QByteArray("Timi\xBAoara, Pia\xFE"
                                                 "a")
                                   << QStringLiteral("Timi\u015Foara, Pia\u0163a");
    QTest::newRow("capitals beside other letters") << QStringLiteral("\u0218EDIU \u021AAR\u0102")
                                                   << QByteArray("\xAA"
                                                                 "EDIU \xDE"
                                                                 "AR\xC3")
                                                   << QStringLiteral("\u015EEDIU \u0162AR\u0102");
    QTest::newRow("cedilla letters as they were")
        << QStringLiteral("\u015F\u0163\u015E\u0162") << QByteArray("\xBA\xFE\xAA\xDE")
        << QStringLiteral("\u015F\u0163\u015E\u0162");
}

void TestWindowsPaths::commaBelowLettersKeepTheirLetter()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    QFETCH(QString, readBack);
    if (GetACP() != 1250)
        QSKIP("these bytes are code page 1250's, which the Windows test run uses");

    QCOMPARE(encode8(typed), written);
    QCOMPARE(decode8(written), readBack);

    // Through the list file, as the link editor's text is stored.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    VirtualTable table;
    Link link;
    link.setValue(Link::Denumire, typed);
    link.setValue(Link::Versiunea, QStringLiteral("1"));
    table.appendLinks({link});
    const QString path = folder.filePath(QStringLiteral("Setup.dat"));
    writeListFile(path, table);
    QCOMPARE(readAll(path), written + ";1;;;;\r\n");
}

void TestWindowsPaths::listFileKeepsCodePageLetters()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QByteArray bytes("Bra\xBAov;8.5;C:\\Pia\xFE"
                           "a;D:\\App\\prog.exe;\\\\srv\\net;\r\n");
    QFile file(folder.filePath(QStringLiteral("Setup.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    VirtualTable table;
    // The reader asks for "setup.dat"; on Windows that is the same file.
    readListFile(folder.filePath(QStringLiteral("setup.dat")), table);
    QCOMPARE(table.recordCount(), 1);
    if (GetACP() == 1250)
        QCOMPARE(table.link(0).value(Link::Denumire), QStringLiteral("Bra\u015Fov"));
    writeListFile(folder.filePath(QStringLiteral("Setup.dat")), table);
    QCOMPARE(readAll(folder.filePath(QStringLiteral("Setup.dat"))), bytes);
}

// A link's program is started as itself, without arguments, from a folder whose name has a
// blank (as "Program Files" has).
void TestWindowsPaths::launchStartsTheExecutableDirectly()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString programFolder = folder.filePath(QStringLiteral("Kaldoria 8.5"));
    QVERIFY(QDir().mkpath(programFolder));
    const QString program = QDir::toNativeSeparators(programFolder + QStringLiteral("/prog.exe"));
    QVERIFY(QFile::copy(markerProgram(), program));

    VirtualTable catalogue;
    catalogue.insert();
    catalogue.setField(Link::Denumire, QStringLiteral("Firma"));
    catalogue.setField(Link::Versiunea, QStringLiteral("8.5"));
    catalogue.setField(Link::CaleBD, QDir::toNativeSeparators(folder.filePath("db")));
    catalogue.setField(Link::CALEEXE, program);
    catalogue.setField(Link::NETDIR, QDir::toNativeSeparators(folder.filePath("net")));
    catalogue.post();

    EmbeddedEngine engine(folder.filePath(QStringLiteral("engine/engine.conf")));
    MessageView view;
    NotingShell shell;
    LaunchSequence(engine, shell, view).run(catalogue.currentLink());

    QCOMPARE(view.messages, QStringList());
    QCOMPARE(shell.started, QStringList{program});
    // Started by the system, so it finishes in its own time.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program + QStringLiteral(".ran")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(readAll(program + QStringLiteral(".ran")),
                              QByteArray("arguments=0\n"), 10000);
}

void TestWindowsPaths::backupToolIsFoundBesideTheProgram_data()
{
    QTest::addColumn<QString>("onDisk"); // relative to the program folder; empty: nothing
    QTest::addColumn<bool>("folderOnly");
    QTest::addColumn<bool>("found");

    QTest::newRow("as named") << QStringLiteral("FULLSAVE/FULLSAVE.exe") << false << true;
    QTest::newRow("other case") << QStringLiteral("fullsave/FullSave.EXE") << false << true;
    QTest::newRow("missing") << QString() << false << false;
    QTest::newRow("a folder of that name")
        << QStringLiteral("FULLSAVE/FULLSAVE.exe") << true << false;
}

void TestWindowsPaths::backupToolIsFoundBesideTheProgram()
{
    QFETCH(QString, onDisk);
    QFETCH(bool, folderOnly);
    QFETCH(bool, found);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!onDisk.isEmpty()) {
        const QString path = folder.filePath(onDisk);
        if (folderOnly) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QVERIFY(QFile::copy(markerProgram(), path));
        }
    }
    OsServices::setProgramFolderOverride(folder.path());
    const QString tool =
        OsServices::programFolder() +
        OsServices::joinRelative({QStringLiteral("FULLSAVE"), QStringLiteral("FULLSAVE.exe")});
    OsServices::setProgramFolderOverride(QString());

    QCOMPARE(tool,
             QDir::toNativeSeparators(folder.path()) + QStringLiteral("\\FULLSAVE\\FULLSAVE.exe"));
    QCOMPARE(OsServices::fileExists(tool), found);
    QCOMPARE(DesktopShell::isExecutable(tool), found);
    if (found) {
        DesktopShell().open(tool);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(onDisk) + QStringLiteral(".ran")),
                                 60000);
    }
}

void TestWindowsPaths::engineFileIsUnderLocalAppData()
{
    const QString localAppData = knownFolder(FOLDERID_LocalAppData);
    QVERIFY(!localAppData.isEmpty());
    const QString file = QDir::toNativeSeparators(EmbeddedEngine::defaultConfigFile());
    QVERIFY2(file.startsWith(localAppData + u'\\', Qt::CaseInsensitive),
             qPrintable(file + QStringLiteral(" is not under ") + localAppData));
}

QTEST_GUILESS_MAIN(TestWindowsPaths)
#include "tst_windowspaths.moc"
