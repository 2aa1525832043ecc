#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/EndRequests.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Whether the process has a handler of its own for the signal yet (Linux only).
bool catchesSignal(qint64 pid, int number)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (number - 1)));
        }
    }
    return false;
}
} // namespace

// The launcher as a user's desktop ends it: a logout or shutdown sends SIGTERM, a
// closed terminal SIGHUP, Ctrl+C SIGINT. Each must end it the way Exit does.
class TestEndRequests : public QObject
{
    Q_OBJECT
private slots:
    void signalSavesAsExitDoes_data();
    void signalSavesAsExitDoes();
    void signalFloodNeverBlocksTheHandler();
};

void TestEndRequests::signalSavesAsExitDoes_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestEndRequests::signalSavesAsExitDoes()
{
#ifndef Q_OS_LINUX
    QSKIP("reads the process's signal handlers from /proc");
#else
    QFETCH(int, number);

    // The launcher keeps its files beside itself: a copy of it gets a folder of its own.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("Startora"));
    QVERIFY(QFile::copy(QStringLiteral(STARTORA_BINARY), program));
    QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
    // Written by hand with bare LF line ends and without a settings file: the close
    // writes both back in the launcher's own form, so they show that it ran.
    const QString list = folder.filePath(QStringLiteral("Setup.dat"));
    const QString settings = folder.filePath(QStringLiteral("config.ini"));
    {
        QFile file(list);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Firma A;8.5;/srv/firma;/srv/firma/kaldoria;/srv/net;\n");
    }

    QProcess launcher;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A session of its own: a launcher of another test must not take this one for a second copy.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(folder.path());
    launcher.start(program, {});
    QVERIFY(launcher.waitForStarted());
    auto stop = qScopeGuard([&] {
        launcher.kill();
        launcher.waitForFinished();
    });
    // Once the launcher takes the signal it is up; one that never does is ended by it.
    const bool ready =
        QTest::qWaitFor([&] { return catchesSignal(launcher.processId(), number); }, 10000);
    Q_UNUSED(ready);

    ::kill(pid_t(launcher.processId()), number);
    QVERIFY(launcher.waitForFinished(20000));
    stop.dismiss();
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
    QCOMPARE(readFile(list),
             QByteArray("Firma A;8.5;/srv/firma;/srv/firma/kaldoria;/srv/net;\r\n"));
    QVERIFY2(readFile(settings).contains("Skin=Blue"), readFile(settings).constData());
    // The scheme first, the catalogue second.
    QVERIFY(QFileInfo(settings).lastModified() <= QFileInfo(list).lastModified());
#endif
}

// Signals that come faster than the loop reads them (here while it does not read at all, as
// during a long start-up) must never make the handler wait: a handler that waits on a full
// socket pair never returns, and the thread it interrupted hangs with it.
void TestEndRequests::signalFloodNeverBlocksTheHandler()
{
    int ends = 0;
    EndRequests requests([&] { ++ends; }, {});

    // Far more than a socket pair holds: a few hundred one-byte writes fill one.
    constexpr int Count = 20000;
    std::atomic<int> raised{0};
    std::thread flood([&] {
        for (int i = 0; i < Count; ++i) {
            std::raise(SIGHUP);
            ++raised;
        }
    });
    // No events are processed while the flood runs, so nothing reads the pair.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (raised.load() < Count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (raised.load() < Count) {
        // The handler hangs in write(); the thread cannot be joined.
        flood.detach();
        QFAIL(
            qPrintable(QStringLiteral("the handler blocked after %1 signals").arg(raised.load())));
    }
    flood.join();

    // The signals that got through ask for one end, once.
    QTRY_COMPARE(ends, 1);
    QCoreApplication::processEvents();
    QCOMPARE(ends, 1);
}

QTEST_GUILESS_MAIN(TestEndRequests)
#include "tst_endrequests.moc"
