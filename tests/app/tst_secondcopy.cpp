#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The launcher started twice by one user: the second copy ends at once without touching its
// files, and the first one runs on and saves its own at the end.
class TestSecondCopy : public QObject
{
    Q_OBJECT
private slots:
    void secondStartEndsAndLeavesTheFirst();
};

namespace {
// A program folder of its own, with the launcher copied into it.
QString copyLauncher(const QTemporaryDir& folder)
{
    const QString program = folder.filePath(QStringLiteral("Startora"));
    if (!QFile::copy(QStringLiteral(STARTORA_BINARY), program))
        return {};
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    return program;
}

// The process that holds the lock: the lock file's first line.
qint64 lockHolder(const QString& lock)
{
    QFile file(lock);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const qint64 pid = file.readLine().trimmed().toLongLong(&ok);
    return ok ? pid : -1;
}
} // namespace

void TestSecondCopy::secondStartEndsAndLeavesTheFirst()
{
#ifndef Q_OS_UNIX
    QSKIP("ends the first copy with SIGTERM; the Windows run checks both copies under Wine");
#else
    QTemporaryDir session, firstFolder, secondFolder;
    const QString first = copyLauncher(firstFolder);
    const QString second = copyLauncher(secondFolder);
    QVERIFY(!first.isEmpty() && !second.isEmpty());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.path());

    QProcess running;
    running.setProcessEnvironment(env);
    running.setWorkingDirectory(firstFolder.path());
    running.start(first, {});
    QVERIFY(running.waitForStarted());
    auto stop = qScopeGuard([&] {
        running.kill();
        running.waitForFinished();
    });
    const QString lock = session.filePath(QStringLiteral("startora/instance.lock"));
    QVERIFY(QTest::qWaitFor([&] { return lockHolder(lock) == running.processId(); }, 30000));

    QProcess later;
    later.setProcessEnvironment(env);
    later.setWorkingDirectory(secondFolder.path());
    later.start(second, {});
    QVERIFY2(later.waitForFinished(60000), "the second copy kept running");
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    // It built no window and saved nothing of its own.
    QVERIFY(!QFile::exists(secondFolder.filePath(QStringLiteral("config.ini"))));
    QVERIFY(!QFile::exists(secondFolder.filePath(QStringLiteral("Setup.dat"))));
    // The first one took the request, and runs on.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return QDir(session.filePath(QStringLiteral("startora/requests")))
                .isEmpty(QDir::Files | QDir::Hidden);
        },
        30000));
    QCOMPARE(running.state(), QProcess::Running);

    ::kill(pid_t(running.processId()), SIGTERM);
    QVERIFY(running.waitForFinished(30000));
    stop.dismiss();
    QCOMPARE(running.exitCode(), 0);
    QVERIFY(QFile::exists(firstFolder.filePath(QStringLiteral("Setup.dat"))));

    // Once the first has ended, a new start runs as the only copy.
    QProcess next;
    next.setProcessEnvironment(env);
    next.setWorkingDirectory(secondFolder.path());
    next.start(second, {});
    QVERIFY(next.waitForStarted());
    QVERIFY2(QTest::qWaitFor([&] { return lockHolder(lock) == next.processId(); }, 30000),
             "a start after the first copy ended did not take the lock");
    QCOMPARE(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished();
#endif
}

QTEST_GUILESS_MAIN(TestSecondCopy)
#include "tst_secondcopy.moc"
