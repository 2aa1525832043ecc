// The launcher itself, started from a copy of this build under a virtual X display with one real
// window manager at a time, and driven from the keyboard as a user would: every box and dialog
// must open, answer and close, and the program must end. The titles are read as the window
// manager receives them.
//
// Each manager runs only where it is installed; the time-outs only stop a program that hangs.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "VirtualDisplay.h"

#include <functional>

namespace {

const QString LauncherBinary = QStringLiteral(STARTORA_LAUNCHER_BINARY);

// How long a step may take before the program counts as hanging.
constexpr int StepGuardMs = 15000;

const QString MainTitle = QStringLiteral("Kaldor Launch Norvale Edition");
const QString PlainTitle = QStringLiteral("Kaldor Launch Second Edition");
const QString EditorTitle = QStringLiteral("Legatura  Kaldoria");

// One X display with one window manager, and the tools that look at it and type into it.
class Desktop
{
public:
    explicit Desktop(const QString& home)
        : m_home(home)
    {}

    ~Desktop()
    {
        // The server first: the manager ends with its display (and a session bus run for it
        // ends with the manager).
        m_display.stop();
        if (m_manager.state() != QProcess::NotRunning && !m_manager.waitForFinished(3000)) {
            m_manager.kill();
            m_manager.waitForFinished(3000);
        }
    }

    // Starts the server and the manager; an empty text when both run, else what went wrong.
    QString start(const QStringList& manager)
    {
        if (const QString problem = m_display.start(StepGuardMs); !problem.isEmpty())
            return problem;

        m_manager.setProcessEnvironment(environment());
        m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_manager.setStandardOutputFile(QProcess::nullDevice());
        m_manager.start(manager.first(), manager.mid(1));
        if (!m_manager.waitForStarted(StepGuardMs))
            return manager.first() + QStringLiteral(" did not start");
        // A manager that follows the desktop conventions names its check window on the root.
        const bool managing = waitFor([&] {
            return tool({QStringLiteral("xprop"), QStringLiteral("-root"),
                         QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains("window id");
        });
        if (!managing)
            return manager.first() + QStringLiteral(" did not take the display");
        return {};
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display.name());
        env.insert(QStringLiteral("HOME"), m_home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Under the sanitizers: what the xcb platform's libraries keep until the end.
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   QStringLiteral("suppressions=" STARTORA_LSAN_SUPPRESSIONS));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    // Runs one of the X tools and returns what it printed.
    QByteArray tool(const QStringList& command) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(command.first(), command.mid(1));
        if (!p.waitForFinished(StepGuardMs)) {
            p.kill();
            p.waitForFinished();
        }
        return p.readAllStandardOutput();
    }

    static bool waitFor(const std::function<bool()>& condition, int guardMs = StepGuardMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > guardMs)
                return false;
            QThread::msleep(40);
        }
        return true;
    }

    // The mapped windows whose name starts with the title.
    QByteArrayList windows(const QString& title) const
    {
        QByteArrayList ids;
        const QByteArray found =
            tool({QStringLiteral("xdotool"), QStringLiteral("search"),
                  QStringLiteral("--onlyvisible"), QStringLiteral("--name"), u'^' + title});
        for (const QByteArray& line : found.split('\n')) {
            if (!line.trimmed().isEmpty())
                ids << line.trimmed();
        }
        return ids;
    }

    QByteArray focused() const
    {
        return tool({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")}).trimmed();
    }

    // The title as the window manager reads it.
    QString netWmName(const QByteArray& window) const
    {
        const QByteArray line =
            tool({QStringLiteral("xprop"), QStringLiteral("-id"), QString::fromLatin1(window),
                  QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")})
                .trimmed();
        const qsizetype open = line.indexOf('"');
        if (open < 0 || !line.endsWith('"'))
            return QString::fromUtf8(line);
        return QString::fromUtf8(line.mid(open + 1, line.size() - open - 2));
    }

    void keys(const QStringList& keys) const
    {
        tool(QStringList{QStringLiteral("xdotool"), QStringLiteral("key"),
                         QStringLiteral("--delay"), QStringLiteral("40")} +
             keys);
    }

    // A left click at a point of the window, in its own coordinates counted from its bottom-right
    // corner (where no dialog of the program is placed).
    void clickFromBottomRight(const QByteArray& window, int right, int bottom) const
    {
        const QByteArray geometry =
            tool({QStringLiteral("xdotool"), QStringLiteral("getwindowgeometry"),
                  QStringLiteral("--shell"), QString::fromLatin1(window)});
        int width = 0;
        int height = 0;
        for (const QByteArray& line : geometry.split('\n')) {
            if (line.startsWith("WIDTH="))
                width = line.mid(6).toInt();
            else if (line.startsWith("HEIGHT="))
                height = line.mid(7).toInt();
        }
        tool({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("--window"),
              QString::fromLatin1(window), QString::number(width - right),
              QString::number(height - bottom), QStringLiteral("click"), QStringLiteral("1")});
    }

    void type(const QString& text) const
    {
        tool({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("--delay"),
              QStringLiteral("10"), text});
    }

private:
    QString m_home;
    VirtualDisplay m_display;
    QProcess m_manager;
};

QString missingTool()
{
    for (const char* name : {"Xvfb", "xdotool", "xprop"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return QString::fromLatin1(name);
    }
    return {};
}

} // namespace

class TestWindowManagers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void journey_data();
    void journey();
};

void TestWindowManagers::journey_data()
{
    QTest::addColumn<QStringList>("manager");
    QTest::addColumn<bool>("needsBus"); // reads its settings over a session bus

    QTest::newRow("openbox") << QStringList{"openbox"} << false;
    QTest::newRow("matchbox") << QStringList{"matchbox-window-manager"} << false;
    QTest::newRow("icewm") << QStringList{"icewm"} << false;
    QTest::newRow("xfwm4") << QStringList{"xfwm4", "--compositor=off", "--sm-client-disable"}
                           << true;
    QTest::newRow("metacity") << QStringList{"metacity", "--sm-disable", "--compositor=none"}
                              << false;
}

void TestWindowManagers::journey()
{
    QFETCH(QStringList, manager);
    QFETCH(bool, needsBus);
    if (const QString tool = missingTool(); !tool.isEmpty())
        QSKIP(qPrintable(tool + QStringLiteral(" is not installed")));
    if (QStandardPaths::findExecutable(manager.first()).isEmpty())
        QSKIP(qPrintable(manager.first() + QStringLiteral(" is not installed")));
    if (needsBus) {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
            QSKIP(qPrintable(manager.first() + QStringLiteral(" needs dbus-run-session")));
        manager = QStringList{QStringLiteral("dbus-run-session"), QStringLiteral("--")} + manager;
    }

    // The launcher keeps its files beside itself: it runs from a folder of its own.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("Startora"));
    QVERIFY(QFile::copy(LauncherBinary, program));
    {
        QFile list(folder.filePath(QStringLiteral("Setup.dat")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("Firma A;8.5;/srv/firma;/srv/k.exe;/srv/net;\r\n");
    }
    QDir(folder.path()).mkdir(QStringLiteral("home"));

    Desktop desktop(folder.filePath(QStringLiteral("home")));
    if (const QString problem = desktop.start(manager); !problem.isEmpty())
        QFAIL(qPrintable(problem));

    QProcess launcher;
    launcher.setProcessEnvironment(desktop.environment());
    launcher.setWorkingDirectory(folder.path());
    launcher.setProcessChannelMode(QProcess::MergedChannels);
    launcher.start(program, {});
    QVERIFY(launcher.waitForStarted());
    auto stopLauncher = qScopeGuard([&] {
        if (launcher.state() != QProcess::NotRunning) {
            launcher.kill();
            launcher.waitForFinished();
        }
    });

    // Waits until a window of that title is shown and has the keyboard; returns its id. A window
    // the user would have to click before typing fails the journey.
    auto shownWithFocus = [&](const QString& title, QByteArray* id) {
        QByteArray window;
        const bool focused = Desktop::waitFor([&] {
            const QByteArrayList found = desktop.windows(title);
            window = found.isEmpty() ? QByteArray() : found.first();
            return !window.isEmpty() && desktop.focused() == window;
        });
        *id = window;
        return focused;
    };
    auto gone = [&](const QString& title) {
        return Desktop::waitFor([&] { return desktop.windows(title).isEmpty(); });
    };
    QByteArray window;
    // Each window the journey meets: shown, with the keyboard, under its exact title.
    auto expectWindow = [&](const QString& title) {
        if (!shownWithFocus(title, &window)) {
            if (window.isEmpty())
                return QStringLiteral("\"%1\" was not shown; the program says: %2")
                    .arg(title, QString::fromLocal8Bit(launcher.readAll()));
            return QStringLiteral("\"%1\" was shown without the keyboard (it went to %2)")
                .arg(title, QString::fromLatin1(desktop.focused()));
        }
        const QString received = desktop.netWmName(window);
        if (received != title)
            return QStringLiteral("the window manager got the title \"%1\" for \"%2\"")
                .arg(received, title);
        return QString();
    };
#define EXPECT_WINDOW(title)                                                                       \
    do {                                                                                           \
        const QString problem = expectWindow(title);                                               \
        if (!problem.isEmpty())                                                                    \
            QFAIL(qPrintable(problem));                                                            \
    } while (false)

    EXPECT_WINDOW(MainTitle);
    const QByteArray mainWindow = window;

    // The grid's Delete key, answered with Cancel.
    desktop.keys({QStringLiteral("Delete")});
    EXPECT_WINDOW(QStringLiteral("Confirm"));
    desktop.keys({QStringLiteral("Escape")});
    QVERIFY(gone(QStringLiteral("Confirm")));
    EXPECT_WINDOW(MainTitle);

    // "Adauga legatura Kaldoria" by its key tips; "Ok" with an empty "Versiune" is refused and
    // the keyboard goes back to that field.
    desktop.keys({QStringLiteral("alt")});
    desktop.keys({QStringLiteral("h"), QStringLiteral("f"), QStringLiteral("d")});
    EXPECT_WINDOW(EditorTitle);
    // A click on the main window, which the editor keeps disabled: the manager may give it the
    // keyboard, and the editor takes it back, so that typing goes on in the editor's field (the
    // stored link below shows where it went).
    desktop.clickFromBottomRight(mainWindow, 40, 60);
    EXPECT_WINDOW(EditorTitle);
    desktop.type(QStringLiteral("Pro"));
    desktop.clickFromBottomRight(mainWindow, 60, 80);
    EXPECT_WINDOW(EditorTitle);
    desktop.type(QStringLiteral("ba"));
    desktop.keys(
        {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("space")});
    EXPECT_WINDOW(PlainTitle);
    desktop.keys({QStringLiteral("Return")});
    QVERIFY(gone(PlainTitle));
    EXPECT_WINDOW(EditorTitle);
    desktop.type(QStringLiteral("9.9"));

    // The file chooser, cancelled; the keyboard comes back to the editor.
    desktop.keys({QStringLiteral("Tab")});
    desktop.type(QStringLiteral("/srv/x.exe"));
    desktop.keys({QStringLiteral("Tab"), QStringLiteral("space")});
    EXPECT_WINDOW(QStringLiteral("Open file"));
    desktop.keys({QStringLiteral("Escape")});
    QVERIFY(gone(QStringLiteral("Open file")));
    EXPECT_WINDOW(EditorTitle);
    desktop.keys({QStringLiteral("Tab")});
    desktop.type(QStringLiteral("/srv/db"));
    desktop.keys({QStringLiteral("Tab"), QStringLiteral("Tab")});
    desktop.type(QStringLiteral("/srv/net"));
    desktop.keys({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")});
    QVERIFY(gone(EditorTitle));
    EXPECT_WINDOW(MainTitle);

    // "&About" on the Help tab by its key tips, closed with Esc.
    desktop.keys({QStringLiteral("alt")});
    desktop.keys({QStringLiteral("e"), QStringLiteral("a")});
    EXPECT_WINDOW(QStringLiteral("About"));
    desktop.keys({QStringLiteral("Escape")});
    QVERIFY(gone(QStringLiteral("About")));
    EXPECT_WINDOW(MainTitle);

    // "Vizualizare legatura Kaldoria" from the application menu, closed with Esc.
    desktop.keys({QStringLiteral("alt")});
    desktop.keys({QStringLiteral("f"), QStringLiteral("v")});
    EXPECT_WINDOW(QStringLiteral("Detalii legatura"));
    desktop.keys({QStringLiteral("Escape")});
    QVERIFY(gone(QStringLiteral("Detalii legatura")));
    EXPECT_WINDOW(MainTitle);

    // Exit with a list file that cannot be written: the general error report shows, answers,
    // and the window stays.
    const QString listPath = folder.filePath(QStringLiteral("Setup.dat"));
    QVERIFY(QFile::remove(listPath));
    QVERIFY(QDir().mkdir(listPath));
    desktop.keys({QStringLiteral("alt+x")});
    EXPECT_WINDOW(PlainTitle);
    desktop.keys({QStringLiteral("Return")});
    QVERIFY(gone(PlainTitle));
    EXPECT_WINDOW(MainTitle);
    QVERIFY(QDir().rmdir(listPath));

    // Exit: the program saves and ends.
    desktop.keys({QStringLiteral("alt+x")});
    QVERIFY2(launcher.waitForFinished(StepGuardMs), "the program did not end after Exit");
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
    QFile list(folder.filePath(QStringLiteral("Setup.dat")));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QVERIFY2(list.readAll().contains("Proba;9.9;/srv/db;/srv/x.exe;/srv/net;"),
             "the link typed in the editor was not stored");
#undef EXPECT_WINDOW
}

QTEST_GUILESS_MAIN(TestWindowManagers)
#include "tst_windowmanagers.moc"
