#include "core/OsServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

class TestOsServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programFolderEndsWithSeparator()
    {
        const QString folder = OsServices::programFolder();
        QVERIFY(folder.endsWith(QDir::separator()));
        QCOMPARE(QDir(folder).canonicalPath(),
                 QDir(QCoreApplication::applicationDirPath()).canonicalPath());

        OsServices::setProgramFolderOverride(QStringLiteral("/some/where"));
        QCOMPARE(OsServices::programFolder(),
                 QDir::toNativeSeparators(QStringLiteral("/some/where/")));
        OsServices::setProgramFolderOverride({});
    }

    void fileExistsOnlyForFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("tool.exe")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(OsServices::fileExists(file.fileName()));
        QVERIFY(!OsServices::fileExists(dir.path()));
        QVERIFY(!OsServices::fileExists(dir.filePath(QStringLiteral("missing"))));
    }

    void createFolderIgnoresExisting()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Kit"));
        QVERIFY(OsServices::createFolder(path));
        QVERIFY(!OsServices::createFolder(path));
        QVERIFY(QFileInfo(path).isDir());
    }

    void relativePathsUseSystemSeparator()
    {
        QCOMPARE(
            OsServices::joinRelative({QStringLiteral("FULLSAVE"), QStringLiteral("FULLSAVE.exe")}),
            QStringLiteral("FULLSAVE") + QDir::separator() + QStringLiteral("FULLSAVE.exe"));
    }

#ifdef Q_OS_UNIX
    void sharedTempGivesPrivateFolder()
    {
        // A world-writable, sticky temporary folder, as /tmp is.
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        qputenv("TMPDIR", shared.path().toLocal8Bit());

        const QString temp = OsServices::tempFolder();
        QVERIFY(temp.endsWith(QDir::separator()));
        QVERIFY(temp.startsWith(shared.path()));
        QVERIFY(temp != shared.path() + QDir::separator());
        struct stat st
        {};
        QCOMPARE(::lstat(QFile::encodeName(temp).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::getuid());
        QCOMPARE(st.st_mode & 077, 0u);
        // Asked again, the same folder.
        QCOMPARE(OsServices::tempFolder(), temp);
        qunsetenv("TMPDIR");
    }

    void plantedLinkIsNotFollowed()
    {
        QTemporaryDir shared;
        QTemporaryDir elsewhere;
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const QString planted = shared.path() + QStringLiteral("/startora-%1").arg(::getuid());
        QVERIFY(QFile::link(elsewhere.path(), planted));
        qputenv("TMPDIR", shared.path().toLocal8Bit());
        const QString temp = OsServices::tempFolder();
        qunsetenv("TMPDIR");
        QVERIFY(!temp.startsWith(planted));
        QVERIFY(!temp.startsWith(elsewhere.path()));
    }

    void privateTempIsUsedAsIs()
    {
        QTemporaryDir own;
        QVERIFY(::chmod(QFile::encodeName(own.path()).constData(), 0700) == 0);
        qputenv("TMPDIR", own.path().toLocal8Bit());
        QCOMPARE(OsServices::tempFolder(),
                 QDir::toNativeSeparators(own.path()) + QDir::separator());
        qunsetenv("TMPDIR");
    }
#endif
};

QTEST_GUILESS_MAIN(TestOsServices)
#include "tst_osservices.moc"
