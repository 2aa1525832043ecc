#include "CatalogueTestHelpers.h"
#include "LocalText.h"

#include "catalogue/ListFile.h"
#include "catalogue/VirtualTable.h"
#include "core/Errors.h"
#include "core/TextCodec8.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// One described link: the five fields joined by "|".
QString fields(const QString& denumire, const QString& versiunea, const QString& caleBD,
               const QString& caleExe, const QString& netDir)
{
    return QStringList{denumire, versiunea, caleBD, caleExe, netDir}.join(u'|');
}

const QString AllAbsent = fields(Absent, Absent, Absent, Absent, Absent);

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<cannot read>");
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs its action when the test leaves the scope, whichever way it leaves.
class Finally
{
public:
    explicit Finally(std::function<void()> action)
        : m_action(std::move(action))
    {}
    ~Finally() { m_action(); }
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;

private:
    std::function<void()> m_action;
};

} // namespace

class TestListFile : public QObject
{
    Q_OBJECT

private slots:
    void readAndWrite_data();
    void readAndWrite();
    void readFindsFileWhateverItsCase_data();
    void readFindsFileWhateverItsCase();
    void unreadableFileFails_data();
    void unreadableFileFails();
    void writeReplacesFile_data();
    void writeReplacesFile();
    void writtenFileIsReadAtNextStart_data();
    void writtenFileIsReadAtNextStart();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
};

void TestListFile::readAndWrite_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QStringList>("links"); // in file order
    QTest::addColumn<QByteArray>("out");    // in catalogue order

    QTest::newRow("empty file") << QByteArray() << QStringList() << QByteArray();
    QTest::newRow("one full line")
        << QByteArray("Firma A;8.5;D:\\Firma;D:\\App\\prog.exe;D:\\Net;\r\n")
        << QStringList{fields("Firma A", "8.5", "D:\\Firma", "D:\\App\\prog.exe", "D:\\Net")}
        << QByteArray("Firma A;8.5;D:\\Firma;D:\\App\\prog.exe;D:\\Net;\r\n");
    QTest::newRow("last line without line end")
        << QByteArray("n;1;c;x;e;") << QStringList{fields("n", "1", "c", "x", "e")}
        << QByteArray("n;1;c;x;e;\r\n");
    QTest::newRow("lone LF and lone CR")
        << QByteArray("a;2;c;x;e;\nb;1;c;x;e;\r")
        << QStringList{fields("a", "2", "c", "x", "e"), fields("b", "1", "c", "x", "e")}
        << QByteArray("b;1;c;x;e;\r\na;2;c;x;e;\r\n");
    QTest::newRow("CR LF is one line end")
        << QByteArray("a;1;c;x;e;\r\nb;2;c;x;e;\r\n")
        << QStringList{fields("a", "1", "c", "x", "e"), fields("b", "2", "c", "x", "e")}
        << QByteArray("a;1;c;x;e;\r\nb;2;c;x;e;\r\n");
    QTest::newRow("LF CR is two line ends")
        << QByteArray("a;1;c;x;e;\n\rb;2;c;x;e;")
        << QStringList{fields("a", "1", "c", "x", "e"), AllAbsent, fields("b", "2", "c", "x", "e")}
        << QByteArray(";;;;;\r\na;1;c;x;e;\r\nb;2;c;x;e;\r\n");
    QTest::newRow("empty line before the end")
        << QByteArray("a;1;c;x;e;\n\n") << QStringList{fields("a", "1", "c", "x", "e"), AllAbsent}
        << QByteArray(";;;;;\r\na;1;c;x;e;\r\n");
    QTest::newRow("blank line in the middle sorts first")
        << QByteArray("a;2;c;x;e;\r\n\r\nb;1;c;x;e;\r\n")
        << QStringList{fields("a", "2", "c", "x", "e"), AllAbsent, fields("b", "1", "c", "x", "e")}
        << QByteArray(";;;;;\r\nb;1;c;x;e;\r\na;2;c;x;e;\r\n");
    QTest::newRow("NUL ends the text")
        << QByteArray("a;1;c;x;e;\r\nb;2\0;c;x;e;\r\nz;0;c;x;e;\r\n", 37)
        << QStringList{fields("a", "1", "c", "x", "e"), fields("b", Absent, Absent, Absent, Absent)}
        << QByteArray("b;;;;;\r\na;1;c;x;e;\r\n");
    QTest::newRow("NUL first") << QByteArray("\0a;1;c;x;e;\r\n", 13) << QStringList()
                               << QByteArray();
    QTest::newRow("network folder without separator")
        << QByteArray("n;1;c;x;D:\\Net\r\n") << QStringList{fields("n", "1", "c", "x", Absent)}
        << QByteArray("n;1;c;x;;\r\n");
    QTest::newRow("eight fields") << QByteArray("n;1;c;x;e;f6;f7;f8;\r\n")
                                  << QStringList{fields("n", "1", "c", "x", "e")}
                                  << QByteArray("n;1;c;x;e;\r\n");
    QTest::newRow("separator in the name")
        << QByteArray("Fir;ma A;8.5;D:\\F;D:\\p.exe;D:\\Net;\r\n")
        << QStringList{fields("Fir", "ma A", "8.5", "D:\\F", "D:\\p.exe")}
        << QByteArray("Fir;ma A;8.5;D:\\F;D:\\p.exe;\r\n");
    QTest::newRow("line without separator")
        << QByteArray("just text\r\n") << QStringList{AllAbsent} << QByteArray(";;;;;\r\n");
    QTest::newRow("empty fields are not absent")
        << QByteArray(";;;;;\r\n") << QStringList{fields("", "", "", "", "")}
        << QByteArray(";;;;;\r\n");
    QTest::newRow("tabs and blanks are ordinary")
        << QByteArray("\tn ; 1 ;c\t;x;e;") << QStringList{fields("\tn ", " 1 ", "c\t", "x", "e")}
        << QByteArray("\tn ; 1 ;c\t;x;e;\r\n");
    // The mark reads as U+FEFF where the system's text is UTF-8 and as three letters through an
    // ANSI code page; either way its bytes are written back.
    QTest::newRow("byte-order mark stays in the first name")
        << QByteArray("\xEF\xBB\xBF"
                      "Firma;1;c;x;e;\r\nAlta;2;c;x;e;\r\n")
        << QStringList{fields(decode8("\xEF\xBB\xBF") + QStringLiteral("Firma"), "1", "c", "x", "e"),
                       fields("Alta", "2", "c", "x", "e")}
        << QByteArray("\xEF\xBB\xBF"
                      "Firma;1;c;x;e;\r\nAlta;2;c;x;e;\r\n");
    QTest::newRow("over-long name and label are cut")
        << QByteArray(120, 'n') + ';' + QByteArray(25, '7') + ";c;x;e;\r\n"
        << QStringList{fields(QString(100, u'n'), QString(20, u'7'), "c", "x", "e")}
        << QByteArray(100, 'n') + ';' + QByteArray(20, '7') + ";c;x;e;\r\n";
    QTest::newRow("bytes that are not UTF-8 survive")
        << QByteArray("Bac\xE3u;8.5;C:\\D\xE2te;x\xFF;\xC3;\r\n")
        << QStringList{fields(decode8("Bac\xE3u"), "8.5", decode8("C:\\D\xE2te"), decode8("x\xFF"),
                              decode8("\xC3"))}
        << QByteArray("Bac\xE3u;8.5;C:\\D\xE2te;x\xFF;\xC3;\r\n");
    // "ş" and "ţ" in code page 1250; stray bytes where the system's text is UTF-8.
    QTest::newRow("code page letters survive")
        << QByteArray("Bra\xBAov;8.5;C:\\Pia\xFE"
                      "a;x;e;\r\n")
        << QStringList{fields(decode8("Bra\xBAov"), "8.5", decode8("C:\\Pia\xFE" "a"), "x", "e")}
        << QByteArray("Bra\xBAov;8.5;C:\\Pia\xFE"
                      "a;x;e;\r\n");
    QTest::newRow("labels compare as text")
        << QByteArray("x;9.0;c;x;e;\r\ny;10.1;c;x;e;\r\nz;8.5;c;x;e;\r\n")
        << QStringList{fields("x", "9.0", "c", "x", "e"), fields("y", "10.1", "c", "x", "e"),
                       fields("z", "8.5", "c", "x", "e")}
        << QByteArray("y;10.1;c;x;e;\r\nz;8.5;c;x;e;\r\nx;9.0;c;x;e;\r\n");
    QTest::newRow("labels by locale collation")
        << QByteArray("1;B;c;x;e;\r\n2;A;c;x;e;\r\n3;a;c;x;e;\r\n")
        << QStringList{fields("1", "B", "c", "x", "e"), fields("2", "A", "c", "x", "e"),
                       fields("3", "a", "c", "x", "e")}
        << QByteArray("3;a;c;x;e;\r\n2;A;c;x;e;\r\n1;B;c;x;e;\r\n");
}

void TestListFile::readAndWrite()
{
    QFETCH(QByteArray, in);
    QFETCH(QStringList, links);
    QFETCH(QByteArray, out);

    std::vector<Link> parsed = parseListFile(in);
    QCOMPARE(describe(parsed), links);

    VirtualTable table(englishCollator());
    table.appendLinks(std::move(parsed));
    QCOMPARE(serializeListFile(table), out);

    // The same through files, as the program reads at start and writes at close.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(writeBytes(folder.filePath("setup.dat"), in));
    VirtualTable loaded(englishCollator());
    readListFile(folder.filePath("setup.dat"), loaded);
    QCOMPARE(describe(loaded), describe(table));
    writeListFile(folder.filePath("Setup.dat"), loaded);
    QCOMPARE(readBytes(folder.filePath("Setup.dat")), out);
}

void TestListFile::readFindsFileWhateverItsCase_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("found");

    QTest::newRow("exact name") << QStringList{"setup.dat"} << "setup.dat";
    QTest::newRow("written name") << QStringList{"Setup.dat"} << "Setup.dat";
    QTest::newRow("upper case") << QStringList{"SETUP.DAT"} << "SETUP.DAT";
    QTest::newRow("written spelling preferred")
        << QStringList{"Setup.dat", "setup.dat", "SETUP.DAT"} << "Setup.dat";
    QTest::newRow("exact name before other spellings")
        << QStringList{"SETUP.DAT", "setup.dat"} << "setup.dat";
    QTest::newRow("similar names are not matches")
        << QStringList{"setup.dat.bak", "xsetup.dat", "Setup.da"} << QString();
}

// Each file holds one link named after the file, so the catalogue shows which one was read.
void TestListFile::readFindsFileWhateverItsCase()
{
    QFETCH(QStringList, present);
    QFETCH(QString, found);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& name : present)
        QVERIFY(writeBytes(folder.filePath(name), name.toUtf8() + ";1;c;x;e;\r\n"));
    if (QDir(folder.path()).entryList(QDir::Files).size() != present.size())
        QSKIP("this file system does not tell names apart by case");

    VirtualTable table(englishCollator());
    const QString path = folder.filePath("setup.dat");
    if (found.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(Error, readListFile(path, table));
        QCOMPARE(table.recordCount(), 0);
        return;
    }
    // Where one file answers to every spelling, the file read is the one that is there.
    if (LocalText::namesDifferByCase(folder.path()))
        QCOMPARE(QFileInfo(findListFile(path)).fileName(), found);
    readListFile(path, table);
    QCOMPARE(describe(table), QStringList{fields(found, "1", "c", "x", "e")});
}

void TestListFile::unreadableFileFails_data()
{
    QTest::addColumn<bool>("folderOfThatName");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder of that name") << true;
}

void TestListFile::unreadableFileFails()
{
    QFETCH(bool, folderOfThatName);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (folderOfThatName)
        QVERIFY(QDir(folder.path()).mkdir("setup.dat"));

    VirtualTable table(englishCollator());
    table.appendLinks({makeLink("1", "kept")});
    try {
        readListFile(folder.filePath("setup.dat"), table);
        QFAIL("an unreadable list file was read");
    } catch (const Error& error) {
        QVERIFY2(error.message().contains("setup.dat"), qPrintable(error.message()));
    }
    QCOMPARE(labels(table), QStringList{"1"});
}

void TestListFile::writeReplacesFile_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty catalogue gives zero bytes") << QStringList() << QByteArray();
    QTest::newRow("absent fields written empty")
        << QStringList{"2", Absent} << QByteArray(";;;;;\r\nn2;2;;;;\r\n");
}

void TestListFile::writeReplacesFile()
{
    QFETCH(QStringList, labels);
    QFETCH(QByteArray, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("Setup.dat");
    QVERIFY(writeBytes(path, "old;1;c;x;e;\r\nold;2;c;x;e;\r\nold;3;c;x;e;\r\n"));

    VirtualTable table(englishCollator());
    std::vector<Link> links;
    for (const QString& label : labels)
        links.push_back(makeLink(label, label == Absent ? QString() : "n" + label));
    table.appendLinks(std::move(links));
    writeListFile(path, table);

    QCOMPARE(readBytes(path), expected);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Setup.dat"});
}

void TestListFile::writtenFileIsReadAtNextStart_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("first start") << QStringList() << QStringList{"Setup.dat"};
    QTest::newRow("written name") << QStringList{"Setup.dat"} << QStringList{"Setup.dat"};
    // Other spellings are the user's files: they stay, and are no longer read.
    QTest::newRow("reader's spelling")
        << QStringList{"setup.dat"} << QStringList{"Setup.dat", "setup.dat"};
    QTest::newRow("both spellings") << QStringList{"setup.dat", "Setup.dat", "SETUP.DAT"}
                                    << QStringList{"SETUP.DAT", "Setup.dat", "setup.dat"};
    QTest::newRow("other files stay") << QStringList{"setup.dat.bak", "config.ini"}
                                      << QStringList{"Setup.dat", "config.ini", "setup.dat.bak"};
}

// Where names are case-sensitive, a stale "setup.dat" beside the written "Setup.dat" must not be
// the file read at the next start, or every change of the session would seem lost.
void TestListFile::writtenFileIsReadAtNextStart()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, left);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& name : present)
        QVERIFY(writeBytes(folder.filePath(name), "stale;1;c;x;e;\r\n"));
    if (QDir(folder.path()).entryList(QDir::Files).size() != present.size())
        QSKIP("this file system does not tell names apart by case");

    VirtualTable table(englishCollator());
    table.appendLinks(parseListFile("saved;2;c;x;e;\r\n"));
    writeListFile(folder.filePath("Setup.dat"), table);

    VirtualTable nextStart(englishCollator());
    readListFile(folder.filePath("setup.dat"), nextStart);
    QCOMPARE(describe(nextStart), describe(table));
    const QStringList leftHere = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    if (LocalText::namesDifferByCase(folder.path())) {
        QCOMPARE(leftHere, left);
    } else {
        // One file answers to every spelling; which spelling it keeps is the file system's.
        const auto folded = [](QStringList names) {
            for (QString& name : names)
                name = name.toLower();
            names.removeDuplicates();
            return names;
        };
        QCOMPARE(folded(leftHere), folded(left));
    }
}

void TestListFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("linkCount");

    // Qt buffers up to 16 KiB before writing: a small catalogue fails only when the buffer is
    // written out at the end, a large one already while it is being written.
    QTest::newRow("read-only folder") << QStringLiteral("read-only folder") << 10;
    QTest::newRow("disk full, small catalogue") << QStringLiteral("disk full") << 10;
    QTest::newRow("disk full, large catalogue") << QStringLiteral("disk full") << 1000;
}

void TestListFile::failedWriteKeepsOldFile()
{
    QFETCH(QString, failure);
    QFETCH(int, linkCount);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("Setup.dat");
    const QByteArray old("old;1;c;x;e;\r\n");
    QVERIFY(writeBytes(path, old));

    VirtualTable table(englishCollator());
    table.appendLinks(
        std::vector<Link>(linkCount, makeLink("2", "a name long enough to fill a disk")));

    QString message;
    const auto write = [&] {
        try {
            writeListFile(path, table);
        } catch (const Error& error) {
            message = error.message();
        }
    };

    if (failure == QStringLiteral("read-only folder")) {
        const QFile::Permissions permissions = QFile::permissions(folder.path());
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
        const Finally restore([&] { QFile::setPermissions(folder.path(), permissions); });
        QFile probe(folder.filePath("probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QSKIP("this user writes into read-only folders (running as root?)");
        }
        write();
    } else {
#ifdef Q_OS_UNIX
        // A file-size limit makes writing fail part-way, as a full disk does, even for root.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        limited.rlim_cur = rlim_t(old.size() * 2);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const Finally restore([&] {
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previousHandler);
        });
        write();
#else
        QSKIP("needs a file-size limit");
#endif
    }

    QVERIFY2(!message.isEmpty(), "the failed write reported no error");
    QVERIFY2(message.contains("Setup.dat"), qPrintable(message));
    QCOMPARE(readBytes(path), old);
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Setup.dat"});
}

QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
