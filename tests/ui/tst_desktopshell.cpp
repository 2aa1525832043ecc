#include "ui/DesktopShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// What the launch hands to the desktop: a link's program, as the user typed it.
class TestDesktopShell : public QObject
{
    Q_OBJECT
private slots:
    void startsProgramRelativeToCurrentFolder_data();
    void startsProgramRelativeToCurrentFolder();
    void reportsAProgramThatDoesNotStart();
};

void TestDesktopShell::startsProgramRelativeToCurrentFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("typed");

    // A bare name is judged in the current folder; it must be started from there
    // too, not looked up on PATH.
    QTest::newRow("bare name") << "kaldoria"
                               << "kaldoria";
    QTest::newRow("dot slash") << "kaldoria"
                               << "./kaldoria";
    QTest::newRow("subfolder") << "bin/kaldoria"
                               << "bin/kaldoria";
    QTest::newRow("name with a blank") << "kal doria"
                                       << "kal doria";
}

void TestDesktopShell::startsProgramRelativeToCurrentFolder()
{
#ifndef Q_OS_UNIX
    QSKIP("the program is a shell script");
#else
    QFETCH(QString, program);
    QFETCH(QString, typed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString mark = folder.filePath(QStringLiteral("started.mark"));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("bin")));
    QFile script(folder.filePath(program));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The started program works in the launcher's current folder.
    script.write("#!/bin/sh\npwd > started.mark\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));

    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    QVERIFY(DesktopShell::isExecutable(typed));
    QVERIFY(DesktopShell().open(typed));

    QTRY_VERIFY_WITH_TIMEOUT(QFile(mark).size() > 0, 10000);
    QFile started(mark);
    QVERIFY(started.open(QIODevice::ReadOnly));
    QCOMPARE(QDir(QString::fromLocal8Bit(started.readAll().trimmed())).canonicalPath(),
             QDir(folder.path()).canonicalPath());
#endif
}

// The launch keeps the launcher open when its program does not start.
void TestDesktopShell::reportsAProgramThatDoesNotStart()
{
#ifndef Q_OS_UNIX
    QSKIP("the program's format is judged by the system's loader");
#else
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Marked executable, but neither a program nor a script the system can run.
    QFile program(folder.filePath(QStringLiteral("kaldoria")));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.write("not a program\n");
    program.close();
    QVERIFY(program.setPermissions(program.permissions() | QFile::ExeOwner));

    QVERIFY(DesktopShell::isExecutable(program.fileName()));
    QVERIFY(!DesktopShell().open(program.fileName()));
#endif
}

QTEST_MAIN(TestDesktopShell)
#include "tst_desktopshell.moc"
