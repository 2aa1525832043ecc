#include "core/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

// The other copies are this program started again with a role:
//   --later <folder>  claims; exits 0 when it was first, 1 when it found a running copy and
//                     left its request, 2 when unchecked, 3 when the request failed
//   --hold <folder>   claims, prints "held" and waits to be ended
namespace {
int runRole(const char* role, const QString& folder)
{
    SingleInstance instance(folder);
    const auto claim = instance.claim();
    if (std::strcmp(role, "--hold") == 0) {
        std::printf(claim == SingleInstance::Claim::First ? "held\n" : "not held\n");
        std::fflush(stdout);
        return QCoreApplication::exec();
    }
    switch (claim) {
    case SingleInstance::Claim::First:
        return 0;
    case SingleInstance::Claim::Running:
        return instance.askRunningToShow() ? 1 : 3;
    case SingleInstance::Claim::Unchecked:
        return 2;
    }
    return 4;
}

// Runs the event loop meanwhile, so that a running copy in this process hears the request.
int startLater(const QString& folder)
{
    QProcess later;
    QSignalSpy finished(&later, &QProcess::finished);
    later.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--later"), folder});
    if (!finished.wait(60000))
        return -1;
    return later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -2;
}

QStringList requests(const QString& folder)
{
    return QDir(folder + QStringLiteral("/requests")).entryList(QDir::Files | QDir::Hidden);
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void laterStartAsksRunningCopyToShow()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(folder);
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);

        // The later copy ends once it has been answered.
        QCOMPARE(startLater(folder), 1);
        QCOMPARE(shown.size(), 1);
        QVERIFY(requests(folder).isEmpty());

        // Each later start is heard, not only the first one.
        QCOMPARE(startLater(folder), 1);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 30000);
    }

    // The asking copy stays until the running one has answered (its window is in front by then),
    // and does not wait for ever when no copy answers.
    void askingCopyWaitsForTheAnswer()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(folder);
        std::atomic<bool> answered{false};
        connect(&first, &SingleInstance::showRequested, this, [&answered] { answered = true; });
        QCOMPARE(first.claim(), SingleInstance::Claim::First);

        std::atomic<int> outcome{-1};
        std::thread later([&] {
            SingleInstance asking(folder);
            const bool left = asking.askRunningToShow(std::chrono::minutes(1));
            outcome = left && answered ? 1 : 0;
        });
        QTRY_VERIFY_WITH_TIMEOUT(outcome != -1, 30000);
        later.join();
        QCOMPARE(outcome.load(), 1);
        QVERIFY(requests(folder).isEmpty());

        // Nobody watching: the request is left for later and the asking copy ends.
        QTemporaryDir unwatched;
        const QString other = unwatched.filePath(QStringLiteral("instance"));
        QVERIFY(QDir().mkpath(other + QStringLiteral("/requests")));
        SingleInstance lonely(other);
        QVERIFY(lonely.askRunningToShow(std::chrono::milliseconds(100)));
        QCOMPARE(requests(other).size(), 1);
    }

    void requestLeftBeforeWatchingIsHeard()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("instance"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/requests")));
        QFile early(folder + QStringLiteral("/requests/show-1-1"));
        QVERIFY(early.open(QIODevice::WriteOnly));
        early.close();

        SingleInstance first(folder);
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY(shown.wait(30000));
        QCOMPARE(shown.size(), 1);
        QVERIFY(requests(folder).isEmpty());
    }

    void endedCopyLetsTheNextOneRun()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("instance"));
        {
            SingleInstance first(folder);
            QCOMPARE(first.claim(), SingleInstance::Claim::First);
        }
        QCOMPARE(startLater(folder), 0);
    }

    void crashedCopyDoesNotKeepTheNextOut()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("instance"));
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), folder});
        QVERIFY(holder.waitForStarted(30000));
        QVERIFY(holder.waitForReadyRead(60000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        QCOMPARE(startLater(folder), 1);

        holder.kill();
        QVERIFY(holder.waitForFinished(30000));
        SingleInstance next(folder);
        QCOMPARE(next.claim(), SingleInstance::Claim::First);
    }

    // A lock left by an earlier process that had this process's id (ids come round again
    // after a restart): the process of that id runs, but it is this one.
    void leftLockWithOwnIdIsTaken()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("instance"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/instance.lock");
        QByteArray left;
        {
            QLockFile earlier(path);
            QVERIFY(earlier.tryLock(0));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            left = file.readAll();
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(left);
        file.close();

        SingleInstance copy(folder);
        QCOMPARE(copy.claim(), SingleInstance::Claim::First);
        // And it is held: another copy finds it running.
        QCOMPARE(startLater(folder), 1);
    }

    void unusableFolderRunsUnchecked()
    {
        QTemporaryDir dir;
        // A file where the folder should be.
        const QString folder = dir.filePath(QStringLiteral("instance"));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SingleInstance copy(folder);
        QCOMPARE(copy.claim(), SingleInstance::Claim::Unchecked);
    }

    void defaultFolderIsTheUsers()
    {
        const QString folder = SingleInstance::defaultFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(QDir::isAbsolutePath(folder));
#ifdef Q_OS_WIN
        QVERIFY(QDir::toNativeSeparators(folder).startsWith(qEnvironmentVariable("LOCALAPPDATA"),
                                                            Qt::CaseInsensitive));
#endif
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Startora"));
    if (argc == 3 && (std::strcmp(argv[1], "--later") == 0 || std::strcmp(argv[1], "--hold") == 0))
        return runRole(argv[1], QString::fromLocal8Bit(argv[2]));
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"
