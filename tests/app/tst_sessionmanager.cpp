// The launcher under an X session manager, as a desktop logout ends it: the manager asks every
// client to save the user's work, waits for each to say it is done, and then tells them to end.
// The manager here is a real protocol peer (libSM's manager side, in SessionManagerPeer); the
// launcher is a copy of this build on a virtual display, since only the xcb platform takes part
// in session management.
//
// The time-outs only stop a program that hangs.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "SessionManagerPeer.h"
#include "ui/VirtualDisplay.h"

#include <X11/SM/SM.h>

namespace {

constexpr int GuardMs = 20000;

const QByteArray HandWrittenList = "Firma A;8.5;/srv/firma;/srv/firma/kaldoria;/srv/net;\n";
const QByteArray SavedList = "Firma A;8.5;/srv/firma;/srv/firma/kaldoria;/srv/net;\r\n";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A copy of the launcher in a folder of its own, with a list written by hand (bare LF line ends,
// no settings file): a save writes both back in the launcher's own form, so they show it ran.
class Launcher
{
public:
    Launcher() { m_process.setProcessChannelMode(QProcess::MergedChannels); }

    ~Launcher()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts the launcher as a client of the manager; an empty text, else what went wrong.
    QString start(const QString& display, const QString& sessionManager)
    {
        if (!m_folder.isValid())
            return QStringLiteral("no temporary folder");
        const QString program = m_folder.filePath(QStringLiteral("Startora"));
        if (!QFile::copy(QStringLiteral(STARTORA_BINARY), program))
            return QStringLiteral("the launcher could not be copied");
        QFile list(listPath());
        if (!list.open(QIODevice::WriteOnly) || list.write(HandWrittenList) < 0)
            return QStringLiteral("Setup.dat could not be written");
        list.close();
        const QString home = m_folder.filePath(QStringLiteral("home"));
        QDir().mkpath(home);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("SESSION_MANAGER"), sessionManager);
        // No ICE authority entries: the manager lets local clients in by their socket.
        env.insert(QStringLiteral("ICEAUTHORITY"), home + QStringLiteral("/.ICEauthority"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        // Under the sanitizers: what the xcb platform's libraries keep until the end.
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=" STARTORA_LSAN_SUPPRESSIONS));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(m_folder.path());
        m_process.start(program, {});
        if (!m_process.waitForStarted(GuardMs))
            return QStringLiteral("the launcher did not start");
        return {};
    }

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QProcess& process() { return m_process; }
    QString folder() const { return m_folder.path(); }
    QString listPath() const { return m_folder.filePath(QStringLiteral("Setup.dat")); }
    QString settingsPath() const { return m_folder.filePath(QStringLiteral("config.ini")); }
    // All the launcher has printed so far.
    QByteArray output()
    {
        m_output += m_process.readAll();
        return m_output;
    }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

class TestSessionManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void logout_data();
    void logout();
    void checkpoint_data();
    void checkpoint();
    void failedSave_data();
    void failedSave();

private:
    // Starts the launcher under a new manager and waits for it to register and answer the
    // manager's first save.
    void startUnderManager();
    // Waits until the manager has received `count` messages in all; false when the launcher
    // ended and left or the guard ran out first.
    bool waitForMessages(qsizetype count);
    bool waitForEnd();
    QByteArray story();
    // Shows, by a round trip through the event loop, that the launcher still runs: a local save
    // is answered only by a program that is still taking requests.
    void expectStillRunning();
    void expectSaved();
    QByteArray tool(const QStringList& command);

    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<SessionManagerPeer> m_peer;
    std::unique_ptr<Launcher> m_launcher;
};

void TestSessionManager::initTestCase()
{
    if (!VirtualDisplay::installed())
        QSKIP("Xvfb is not installed; the launcher takes part in session management only on X11");
    m_display = std::make_unique<VirtualDisplay>();
    if (const QString problem = m_display->start(GuardMs); !problem.isEmpty())
        QFAIL(qPrintable(problem));
}

void TestSessionManager::cleanupTestCase()
{
    m_launcher.reset();
    m_peer.reset();
    m_display.reset();
}

void TestSessionManager::startUnderManager()
{
    m_launcher.reset();
    m_peer.reset();
    m_peer = std::make_unique<SessionManagerPeer>();
    if (const QString problem = m_peer->listen(); !problem.isEmpty())
        QFAIL(qPrintable(problem));
    m_launcher = std::make_unique<Launcher>();
    if (const QString problem = m_launcher->start(m_display->name(), m_peer->address());
        !problem.isEmpty())
        QFAIL(qPrintable(problem));
    QVERIFY2(waitForMessages(2), story().constData());
    QCOMPARE(m_peer->received(), QStringList({"RegisterClient", "SaveYourselfDone success"}));
}

bool TestSessionManager::waitForMessages(qsizetype count)
{
    return QTest::qWaitFor(
               [&] {
                   // A launcher that has ended may have left its last messages unread.
                   return m_peer->received().size() >= count ||
                          (!m_launcher->running() && !m_peer->connected());
               },
               GuardMs) &&
           m_peer->received().size() >= count;
}

bool TestSessionManager::waitForEnd()
{
    return QTest::qWaitFor([&] { return !m_launcher->running(); }, GuardMs);
}

QByteArray TestSessionManager::story()
{
    QByteArray text = "the manager received: " + m_peer->received().join(", ").toUtf8();
    if (!m_launcher->running()) {
        QProcess& process = m_launcher->process();
        text +=
            process.exitStatus() == QProcess::CrashExit
                ? QByteArray("\nthe launcher crashed")
                : "\nthe launcher ended with exit code " + QByteArray::number(process.exitCode());
    }
    return text + "\nthe launcher said: " + m_launcher->output();
}

void TestSessionManager::expectStillRunning()
{
    const qsizetype before = m_peer->received().size();
    m_peer->saveYourself(SmSaveLocal, false, SmInteractStyleNone);
    QVERIFY2(waitForMessages(before + 1), story().constData());
    QCOMPARE(m_peer->received().mid(before), QStringList({"SaveYourselfDone success"}));
    m_peer->saveComplete();
    QVERIFY(m_launcher->running());
}

void TestSessionManager::expectSaved()
{
    QCOMPARE(readFile(m_launcher->listPath()), SavedList);
    const QByteArray settings = readFile(m_launcher->settingsPath());
    QVERIFY2(settings.contains("Skin=Blue"), settings.constData());
    // The scheme first, the catalogue second.
    QVERIFY(QFileInfo(m_launcher->settingsPath()).lastModified() <=
            QFileInfo(m_launcher->listPath()).lastModified());
}

void TestSessionManager::logout_data()
{
    QTest::addColumn<int>("saveType");
    QTest::addColumn<int>("interactStyle");
    // Whether the work is on disk when the launcher answers; a local save is only the
    // program's own state, and the work is saved when it ends.
    QTest::addColumn<bool>("savedWhenDone");
    // Another program stopped the logout: the launcher goes on, and ends later.
    QTest::addColumn<bool>("cancelled");

    QTest::newRow("both, may ask the user") << SmSaveBoth << SmInteractStyleAny << true << false;
    QTest::newRow("global, no questions") << SmSaveGlobal << SmInteractStyleNone << true << false;
    QTest::newRow("local") << SmSaveLocal << SmInteractStyleNone << false << false;
    QTest::newRow("both, logout cancelled") << SmSaveBoth << SmInteractStyleAny << true << true;
}

void TestSessionManager::logout()
{
    QFETCH(int, saveType);
    QFETCH(int, interactStyle);
    QFETCH(bool, savedWhenDone);
    QFETCH(bool, cancelled);

    startUnderManager();
    if (QTest::currentTestFailed())
        return;

    m_peer->saveYourself(saveType, true, interactStyle);
    QVERIFY2(waitForMessages(3), story().constData());
    QCOMPARE(m_peer->received().mid(2), QStringList({"SaveYourselfDone success"}));
    if (savedWhenDone) {
        expectSaved();
        if (QTest::currentTestFailed())
            return;
    }

    if (cancelled) {
        m_peer->shutdownCancelled();
        expectStillRunning();
        if (QTest::currentTestFailed())
            return;
    }
    const qsizetype before = m_peer->received().size();
    m_peer->die();
    QVERIFY2(waitForEnd(), story().constData());
    QCOMPARE(m_launcher->process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(m_launcher->process().exitCode() == 0, story().constData());
    // The goodbye may still be on its way when the process has gone.
    QVERIFY(QTest::qWaitFor([&] { return !m_peer->connected(); }, GuardMs));
    QCOMPARE(m_peer->received().mid(before), QStringList({"CloseConnection"}));
    expectSaved();
}

void TestSessionManager::checkpoint_data()
{
    QTest::addColumn<int>("saveType");
    QTest::newRow("both") << SmSaveBoth;
    QTest::newRow("global") << SmSaveGlobal;
}

// A checkpoint (the desktop's "save session", or a manager's own timer) asks for the work to be
// saved while the session goes on: the launcher saves and stays open.
void TestSessionManager::checkpoint()
{
    QFETCH(int, saveType);

    startUnderManager();
    if (QTest::currentTestFailed())
        return;

    m_peer->saveYourself(saveType, false, SmInteractStyleNone);
    QVERIFY2(waitForMessages(3), story().constData());
    QCOMPARE(m_peer->received().mid(2), QStringList({"SaveYourselfDone success"}));
    m_peer->saveComplete();
    expectSaved();
    if (QTest::currentTestFailed())
        return;
    expectStillRunning();
    if (QTest::currentTestFailed())
        return;

    m_peer->die();
    QVERIFY2(waitForEnd(), story().constData());
    QVERIFY2(m_launcher->process().exitCode() == 0, story().constData());
}

QByteArray TestSessionManager::tool(const QStringList& command)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display->name());
    p.setProcessEnvironment(env);
    p.start(command.first(), command.mid(1));
    if (!p.waitForFinished(GuardMs)) {
        p.kill();
        p.waitForFinished();
    }
    return p.readAllStandardOutput();
}

void TestSessionManager::failedSave_data()
{
    QTest::addColumn<int>("interactStyle");
    QTest::addColumn<QStringList>("answer");

    // The manager gives no turn: the report would wait for input that is held, so the launcher
    // only tells the manager.
    QTest::newRow("no turn") << SmInteractStyleNone << QStringList{"SaveYourselfDone failure"};
    // The launcher asks for a turn, shows the report, and stops the logout.
    QTest::newRow("turn for errors")
        << SmInteractStyleErrors
        << QStringList{"InteractRequest", "InteractDone cancel-shutdown",
                       "SaveYourselfDone failure"};
}

// The list cannot be written at logout (here a folder has taken its name).
void TestSessionManager::failedSave()
{
    QFETCH(int, interactStyle);
    QFETCH(QStringList, answer);
    const bool answersBox = answer.contains(QStringLiteral("InteractRequest"));
    if (answersBox && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed; it answers the launcher's report");

    startUnderManager();
    if (QTest::currentTestFailed())
        return;
    const QString list = m_launcher->listPath();
    QVERIFY(QFile::remove(list));
    QVERIFY(QDir().mkdir(list));

    m_peer->saveYourself(SmSaveBoth, true, interactStyle);
    if (answersBox) {
        QVERIFY2(waitForMessages(3), story().constData());
        // The report, answered with its one button.
        const QString title = QStringLiteral("Kaldor Launch Second Edition");
        QByteArray box;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         box = tool({QStringLiteral("xdotool"), QStringLiteral("search"),
                                     QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     u'^' + title})
                                   .trimmed();
                         return !box.isEmpty();
                     },
                     GuardMs),
                 story().constData());
        tool({QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"),
              QString::fromLatin1(box.split('\n').first())});
        tool({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Return")});
    }
    QVERIFY2(waitForMessages(2 + answer.size()), story().constData());
    QCOMPARE(m_peer->received().mid(2), answer);

    // The manager stops the logout when asked to; the launcher goes on either way.
    if (answersBox) {
        m_peer->shutdownCancelled();
        expectStillRunning();
        if (QTest::currentTestFailed())
            return;
    }
    // Once the list can be written again, the end saves it.
    QVERIFY(QDir().rmdir(list));
    m_peer->die();
    QVERIFY2(waitForEnd(), story().constData());
    QVERIFY2(m_launcher->process().exitCode() == 0, story().constData());
    expectSaved();
}

QTEST_GUILESS_MAIN(TestSessionManager)
#include "tst_sessionmanager.moc"
