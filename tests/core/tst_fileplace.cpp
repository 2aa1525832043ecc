#include "core/FilePlace.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

class TestFilePlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writableProgramFolderChangesNothing()
    {
        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("program"));
        const QString user = root.filePath(QStringLiteral("user"));
        QVERIFY(QDir().mkpath(program));
        // Files left in the user's folder by a start from elsewhere do not take over.
        QVERIFY(QDir().mkpath(user));
        writeFile(user + QStringLiteral("/config.ini"), "[BRNV]\nSkin=Black\n");

        const auto choice = FilePlace::choose(program, user, [](const QString&) { return true; });
        QCOMPARE(choice.folder, QDir::toNativeSeparators(program + QLatin1Char('/')));
        QVERIFY(!choice.perUser);
        QVERIFY(!choice.firstUse);
        QCOMPARE(readFile(user + QStringLiteral("/config.ini")),
                 QByteArray("[BRNV]\nSkin=Black\n"));
    }

    // The user's folder: made when missing, told about only when it held none of the files,
    // and seeded from the program folder without overwriting what the user already has.
    void readOnlyProgramFolderUsesUserFolder_data()
    {
        QTest::addColumn<QByteArray>("shippedList");
        QTest::addColumn<QByteArray>("ownList");
        QTest::addColumn<bool>("firstUse");
        QTest::addColumn<QByteArray>("listAfter");

        QTest::newRow("first start, nothing anywhere")
            << QByteArray() << QByteArray() << true << QByteArray("<missing>");
        QTest::newRow("first start, list beside the program")
            << QByteArray("A;1;C:\\a;C:\\a\\a.exe;C:\\net;\r\n") << QByteArray() << true
            << QByteArray("A;1;C:\\a;C:\\a\\a.exe;C:\\net;\r\n");
        QTest::newRow("later start, user's list wins")
            << QByteArray("A;1;C:\\a;C:\\a\\a.exe;C:\\net;\r\n")
            << QByteArray("B;2;C:\\b;C:\\b\\b.exe;C:\\net;\r\n") << false
            << QByteArray("B;2;C:\\b;C:\\b\\b.exe;C:\\net;\r\n");
        QTest::newRow("later start, user's empty list wins")
            << QByteArray("A;1;C:\\a;C:\\a\\a.exe;C:\\net;\r\n") << QByteArray("") << false
            << QByteArray("");
    }
    void readOnlyProgramFolderUsesUserFolder()
    {
        QFETCH(QByteArray, shippedList);
        QFETCH(QByteArray, ownList);
        QFETCH(bool, firstUse);
        QFETCH(QByteArray, listAfter);

        QTemporaryDir root;
        const QString program = root.filePath(QStringLiteral("program"));
        const QString user = root.filePath(QStringLiteral("local/Startora"));
        QVERIFY(QDir().mkpath(program));
        if (!shippedList.isNull()) {
            writeFile(program + QStringLiteral("/Setup.dat"), shippedList);
            writeFile(program + QStringLiteral("/config.ini"), "[BRNV]\nSkin=Silver\n");
            // As a read-only install holds them.
            for (const QString& name : {QStringLiteral("/Setup.dat"), QStringLiteral("/config.ini")})
                QVERIFY(QFile::setPermissions(program + name, QFile::ReadOwner | QFile::ReadUser));
        }
        if (!ownList.isNull()) {
            QVERIFY(QDir().mkpath(user));
            writeFile(user + QStringLiteral("/Setup.dat"), ownList);
        }

        QStringList asked;
        const auto choice = FilePlace::choose(program, user, [&](const QString& folder) {
            asked << folder;
            return false;
        });
        QCOMPARE(asked, QStringList{program});
        QCOMPARE(choice.folder, QDir::toNativeSeparators(user + QLatin1Char('/')));
        QVERIFY(choice.perUser);
        QCOMPARE(choice.firstUse, firstUse);
        QVERIFY(QFileInfo(user).isDir());
        QCOMPARE(readFile(choice.folder + QStringLiteral("Setup.dat")), listAfter);
        if (!shippedList.isNull()) {
            QCOMPARE(readFile(choice.folder + QStringLiteral("config.ini")),
                     QByteArray("[BRNV]\nSkin=Silver\n"));
            // The copies can be saved over.
            for (const QString& name : {QStringLiteral("Setup.dat"), QStringLiteral("config.ini")})
                QVERIFY(QFileInfo(choice.folder + name).permissions() & QFile::WriteOwner);
        }
        // The program folder is only read.
        QCOMPARE(QDir(program).entryList(QDir::Files | QDir::Hidden).size(),
                 shippedList.isNull() ? 0 : 2);

        // The next start is no longer the first.
        writeFile(choice.folder + QStringLiteral("config.ini"), "[BRNV]\nSkin=Blue\n");
        QVERIFY(!FilePlace::choose(program, user, [](const QString&) { return false; }).firstUse);
    }

    void canWriteAsksTheFileSystem()
    {
        QTemporaryDir root;
        QVERIFY(FilePlace::canWrite(root.path()));
        QVERIFY(!FilePlace::canWrite(root.filePath(QStringLiteral("missing"))));
        // The test leaves nothing behind.
        QVERIFY(QDir(root.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

#ifdef Q_OS_UNIX
        const QString locked = root.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        const bool privileged = ::geteuid() == 0;
        if (!privileged)
            QVERIFY(!FilePlace::canWrite(locked));
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (privileged)
            QSKIP("run as root, which writes into a read-only folder; the choice's cases above "
                  "stand in for it");
#endif
    }

    void userFolderIsTheLocalApplicationData()
    {
        const QString folder = FilePlace::userFolder();
        QVERIFY(folder.endsWith(QDir::separator()));
        QCOMPARE(QDir(folder).dirName(), QStringLiteral("Startora"));
#ifdef Q_OS_WIN
        QCOMPARE(QDir::toNativeSeparators(QDir(folder).absolutePath()).toLower(),
                 (qEnvironmentVariable("LOCALAPPDATA") + QStringLiteral("\\Startora")).toLower());
#endif
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Startora"));
    TestFilePlace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fileplace.moc"
