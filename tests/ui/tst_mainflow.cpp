// Whole journeys through the real windows: a launch from a double-click to the
// launcher closing itself, and the version check and upgrade at start-up against a
// local update server.
#include "MainFixture.h"

#include "../update/TestServer.h"

#include "catalogue/VirtualTable.h"
#include "launch/DatabaseEngine.h"
#include "ui/DesktopShell.h"
#include "ui/LaunchProgressBar.h"
#include "ui/TAddMod_form.h"
#include "ui/Tdetalii_form.h"
#include "ui/Tveriunenoua_form.h"

#include "Ribbon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

namespace {
// A close request as the window manager delivers it (close button, Alt+F4, task bar): a
// spontaneous close event to the native window. QWindow::close() would be the program's own.
void windowManagerClose(QWidget* window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// Notes each position past 0 that the launch's progress bar is drawn at.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(LaunchProgressBar* bar)
        : m_bar(bar)
    {
        bar->installEventFilter(this);
    }
    QList<int> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_bar && event->type() == QEvent::Paint && m_bar->position() > 0 &&
            (painted.isEmpty() || painted.last() != m_bar->position()))
            painted.append(m_bar->position());
        return false;
    }

private:
    LaunchProgressBar* m_bar;
};

// An engine that blocks as the real one does, giving the event loop no turn, and notes at each
// alias it removes and at the close which positions the bar has been drawn at so far.
class BlockingEngine final : public DatabaseEngine
{
public:
    explicit BlockingEngine(const PaintRecorder& recorder)
        : m_recorder(recorder)
    {}
    QStringList seen;

    ConfigScope ConfigMode() override { return ConfigScope::All; }
    void DeleteAlias(const QString& name) override { note(name); }
    void AddStandardAlias(const QString&, const QString&, const QString&) override {}
    void SaveConfigFile() override {}
    void Close() override { note(QStringLiteral("Close")); }
    // The NET DIR walk ends at once, as with an engine that does not start a second time.
    Result DbiInit() override { return CannotStart; }
    Result DbiOpenCfgInfoList(OpenMode, ConfigScope, const QString&, Handle&) override
    {
        return NotSupported;
    }
    Result DbiSetToBegin(Handle) override { return NotSupported; }
    Result DbiGetNextRecord(Handle, RecordLock, ConfigNode&) override { return NotSupported; }
    Result DbiModifyRecord(Handle, const ConfigNode&, bool) override { return NotSupported; }
    Result DbiExit() override { return NotSupported; }

private:
    void note(const QString& call)
    {
        QStringList positions;
        for (int position : m_recorder.painted)
            positions << QString::number(position);
        seen << call + u':' + positions.join(u',');
    }
    const PaintRecorder& m_recorder;
};
} // namespace

class TestMainFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { UpdateSettings::setLimits({}); }

#ifdef Q_OS_UNIX
    // A double-click on a link starts its program, leaves the four aliases and
    // NET DIR in the engine's file, and three seconds (here: a moment) later the
    // launcher saves and closes by itself.
    void doubleClickLaunchesAndCloses()
    {
        MainFixture f;
        const QString program = f.folder + QStringLiteral("kaldoria.sh");
        const QString mark = f.folder + QStringLiteral("launched.mark");
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho started > '" + mark.toUtf8() + "'\n");
            script.close();
            script.setPermissions(script.permissions() | QFile::ExeOwner);
        }
        f.writeFile(QStringLiteral("Setup.dat"), "Alta firma;7.0;/srv/alta;/bin/false;/srv/net;\r\n"
                                                 "Firma A;8.5;/srv/firma;" +
                                                     program.toUtf8() + ";/srv/net/a;\r\n");
        DesktopShell desktop;
        Shell::setInstance(&desktop);
        f.start();
        Main_Form->Timer1->setInterval(100);
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QSignalSpy closed(Main_Form, &TMain_Form::closed);

        QTableView* grid = Main_Form->cxGrid1;
        const QPoint at = grid->visualRect(grid->model()->index(1, 2)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 10000);
        QVERIFY(f.messages.isEmpty());
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!Main_Form->isVisible());
        QCOMPARE(Main_Form->statusPanelText(0), QStringLiteral("-"));
        QCOMPARE(Main_Form->cxProgressBar1->position(), 0);
        QCOMPARE(Main_Form->cxProgressBar1->text(), QStringLiteral("Se executa programul"));

        QFile engine(f.engineFile);
        QVERIFY(engine.open(QIODevice::ReadOnly));
        const QByteArray config = engine.readAll();
        for (const char* expected :
             {"[\\DATABASES\\FIRMAALIAS\\DB INFO]", "PATH=/srv/firma\\NEW\\FIRMA",
              "PATH=/srv/firma\\NEW\\LUNA", "PATH=/srv/firma\\DATA", "PATH=/srv/firma\\NEW\\DATA",
              "TYPE=STANDARD", "DEFAULT DRIVER=PARADOX", "NET DIR=/srv/net/a"})
            QVERIFY2(config.contains(expected), expected);
        QVERIFY(!config.contains("/srv/alta"));
        // The close saved the catalogue.
        QCOMPARE(f.readFile(QStringLiteral("Setup.dat")).count('\n'), 2);
    }
#endif

    void intrareOnEmptyCatalogue()
    {
        MainFixture f;
        f.start();
        Main_Form->dxBarLargeButton1->trigger();
        QCOMPARE(
            f.messages,
            QStringList{QStringLiteral(
                "Kaldor Launch Second Edition | Nu pot lansa aplicatia.Selectati o versiune")});
        QCOMPARE(Main_Form->statusPanelText(0), QString());
        QVERIFY(!Main_Form->Timer1->isActive());
        QVERIFY(!QFile::exists(f.engineFile));
    }

    // Each step of the progress is drawn before the engine call that follows it, although the
    // launch gives the event loop no turn until it ends.
    void progressIsDrawnWhileTheEngineWorks()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;/db;/bin/true;/net;\r\n");
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        PaintRecorder recorder(Main_Form->cxProgressBar1);
        auto engine = std::make_shared<BlockingEngine>(recorder);
        Main_Form->setDatabaseEngine(engine);

        Main_Form->dxBarLargeButton1->trigger();
        QCOMPARE(engine->seen,
                 (QStringList{"FIRMAALIAS:10", "LUNAALIAS:10,30", "KALDOR:10,30,50",
                              "KALDORALIAS:10,30,50,70", "Close:10,30,50,70,90,100"}));
        QVERIFY(f.messages.isEmpty());
    }

    // A second launch during the three seconds repeats every step but keeps the
    // first deadline: the window closes three seconds after the first launch.
    void secondLaunchKeepsTheFirstDeadline()
    {
        MainFixture f;
        const QString program = f.folder + QStringLiteral("kaldoria.exe");
        f.writeFile(QStringLiteral("kaldoria.exe"), {});
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;/db;" + program.toUtf8() + ";/net;\r\n");
        f.start();
        Main_Form->dxBarLargeButton1->trigger();
        QVERIFY(Main_Form->Timer1->isActive());
        const int left = Main_Form->Timer1->remainingTime();
        QTest::qWait(300);

        Main_Form->dxBarLargeButton1->trigger();
        QCOMPARE(f.shell.opened, (QStringList{program, program}));
        QVERIFY(f.messages.isEmpty());
        QVERIFY(Main_Form->Timer1->isActive());
        QVERIFY2(Main_Form->Timer1->remainingTime() < left,
                 qPrintable(QStringLiteral("%1 ms left, %2 before")
                                .arg(Main_Form->Timer1->remainingTime())
                                .arg(left)));
    }

    // A program that is not there, or that the desktop cannot start, is a failed launch: the
    // message says so and the launcher stays open for another choice.
    void launchWithoutItsProgramKeepsTheLauncherOpen_data()
    {
        QTest::addColumn<bool>("programThere");
        QTest::addColumn<bool>("engineChanged");
        QTest::newRow("no such program") << false << false;
        QTest::newRow("start refused") << true << true;
    }

    void launchWithoutItsProgramKeepsTheLauncherOpen()
    {
        QFETCH(bool, programThere);
        QFETCH(bool, engineChanged);

        MainFixture f;
        if (programThere)
            f.writeFile(QStringLiteral("kaldoria.exe"), {});
        f.shell.refuse = true;
        f.writeFile(QStringLiteral("Setup.dat"),
                    "A;1;/db;" + (f.folder + QStringLiteral("kaldoria.exe")).toUtf8() +
                        ";/net;\r\n");
        f.start();
        Main_Form->dxBarLargeButton1->trigger();

        QCOMPARE(f.messages,
                 QStringList{QStringLiteral("Kaldor Launch Second Edition | Nu pot lansa aplicatia."
                                            "Verificati daca calea programului este corecta!")});
        QVERIFY(!Main_Form->Timer1->isActive());
        QCOMPARE(Main_Form->statusPanelText(0), QStringLiteral("Se executa Kaldoria "));
        QCOMPARE(QFile::exists(f.engineFile), engineChanged);
        QCOMPARE(f.shell.opened.size(), programThere ? 1 : 0);
    }

    void refusingEngineLeavesProgress()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("kaldoria.exe"), {});
        f.writeFile(QStringLiteral("Setup.dat"),
                    "A;1;/db;" + (f.folder + QStringLiteral("kaldoria.exe")).toUtf8() +
                        ";/net;\r\n");
        f.start();
        // The engine's file is a folder: the engine cannot start.
        QVERIFY(QDir().mkpath(f.engineFile));
        Main_Form->dxBarLargeButton1->trigger();
        QCOMPARE(f.messages,
                 QStringList{QStringLiteral("Kaldor Launch Second Edition | Nu pot lansa aplicatia."
                                            "Verificati daca calea programului este corecta!")});
        QCOMPARE(Main_Form->statusPanelText(0), QStringLiteral("Se executa Kaldoria "));
        QVERIFY(!Main_Form->Timer1->isActive());
        QVERIFY(f.shell.opened.isEmpty());
    }

    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("versionFile");
        QTest::addColumn<bool>("upgrade");
        QTest::newRow("same") << QByteArray("2.02") << false;
        QTest::newRow("same, line end") << QByteArray("2.02\r\n") << false;
        QTest::newRow("second line ignored") << QByteArray("2.02\nanything") << false;
        QTest::newRow("lower") << QByteArray("2.01") << true;
        QTest::newRow("trailing blank") << QByteArray("2.02 ") << true;
        QTest::newRow("empty") << QByteArray() << true;
    }
    void versionCheck()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(bool, upgrade);
        TestServer server;
        QVERIFY(server.isRunning());
        server.setBody("/VER.txt", versionFile.toStdString());
        MainFixture f;
        UpdateSettings::setUpdateBaseUrl(server.baseUrl());
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        // The check ends after the window is on screen.
        QTRY_VERIFY(Main_Form->image4->isVisible());
        QVERIFY(!Main_Form->image5->isVisible());
        QCOMPARE(Main_Form->image4->pixmap().deviceIndependentSize(), QSizeF(33, 33));
        QCOMPARE(Main_Form->RichEdit1->toPlainText().isEmpty(), versionFile.trimmed().isEmpty());
        QCOMPARE(veriunenoua_form->isVisible(), upgrade);
        QVERIFY(f.reports.isEmpty());
        if (upgrade) {
            auto* label = veriunenoua_form->findChild<QLabel*>(QStringLiteral("Label2"));
            QCOMPARE(label->text(), QStringLiteral("  Noua versiune: ") +
                                        QString::fromUtf8(versionFile).section(u'\n', 0, 0));
        }
    }

    // The window does not wait for the update server: it is on screen, and takes the keyboard,
    // while the server has not answered; the answer shows when it comes.
    void windowDoesNotWaitForTheServer()
    {
        TestServer server;
        QVERIFY(server.isRunning());
        server.setHeld("/VER.txt", "2.03");
        MainFixture f;
        UpdateSettings::setUpdateBaseUrl(server.baseUrl());
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QTRY_COMPARE(server.waiting(), 1);
        QVERIFY(!Main_Form->image4->isVisible());
        QVERIFY(!Main_Form->image5->isVisible());
        QVERIFY(!veriunenoua_form->isVisible());
        Main_Form->dxBarButtonFindClick();
        QTRY_VERIFY(AddMod_form->isVisible());
        AddMod_form->close();

        server.release();
        QTRY_VERIFY(veriunenoua_form->isVisible());
        QVERIFY(Main_Form->image4->isVisible());
        QVERIFY(!Main_Form->image5->isVisible());
        QCOMPARE(Main_Form->newVersion(), QStringLiteral("2.03"));
    }

    void offlineShowsGreyGlobe()
    {
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QTRY_VERIFY(Main_Form->image5->isVisible());
        QVERIFY(!Main_Form->image4->isVisible());
        QVERIFY(!veriunenoua_form->isVisible());
        QCOMPARE(Main_Form->RichEdit1->toPlainText(), QStringLiteral("RichEdit1"));
        QVERIFY(f.reports.isEmpty() && f.messages.isEmpty());
    }

    // The window manager's close request (close button, Alt+F4, task bar) reaches a main window
    // that the link editor or the details window has disabled: it is refused, and the half-typed
    // link stays. Once the dialog is closed, or by the program's own closing, the window closes.
    void disabledMainWindowRefusesCloseRequests_data()
    {
        QTest::addColumn<QString>("dialog"); // "" for none
        QTest::addColumn<bool>("programClose");
        QTest::addColumn<bool>("closes");

        QTest::newRow("editor open, window manager") << "editor" << false << false;
        QTest::newRow("details open, window manager") << "details" << false << false;
        QTest::newRow("nothing open, window manager") << "" << false << true;
        QTest::newRow("editor open, the program closes") << "editor" << true << true;
    }

    void disabledMainWindowRefusesCloseRequests()
    {
        QFETCH(QString, dialog);
        QFETCH(bool, programClose);
        QFETCH(bool, closes);

        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "Firma A;8.5;/srv/firma;/srv/k.exe;/srv/net;\r\n");
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QSignalSpy closed(Main_Form, &TMain_Form::closed);
        QWidget* open = nullptr;
        if (dialog == QStringLiteral("editor")) {
            Main_Form->dxBarButtonFindClick();
            AddMod_form->spSkinEdit2->setText(QStringLiteral("Firma pe jumatate"));
            open = AddMod_form;
        } else if (dialog == QStringLiteral("details")) {
            Main_Form->dxBarButton9Click();
            open = detalii_form;
        }
        QCOMPARE(Main_Form->isEnabled(), open == nullptr);

        if (programClose)
            Main_Form->close();
        else
            windowManagerClose(Main_Form);

        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(Main_Form->isVisible(), !closes);
        QVERIFY(f.reports.isEmpty());
        if (!closes) {
            QVERIFY(open->isVisible());
            if (open == AddMod_form)
                QCOMPARE(AddMod_form->spSkinEdit2->text(), QStringLiteral("Firma pe jumatate"));
            // Closing the dialog gives the window back its close.
            open->close();
            QVERIFY(Main_Form->isEnabled());
            windowManagerClose(Main_Form);
            QCOMPARE(closed.count(), 1);
            QVERIFY(!Main_Form->isVisible());
        }
    }

    // From the version check to the kit's first file opened and the launcher closed.
    void upgradeEndsTheLauncher()
    {
        TestServer server;
        server.setBody("/VER.txt", "2.03\r\n");
        server.setBody("/Upgrade.txt", "setup.exe\r\nreadme.txt\r\n");
        server.setBody("/UPGRADE/setup.exe", "kit program");
        server.setBody("/UPGRADE/readme.txt", "kit notes");
        MainFixture f;
        UpdateSettings::setUpdateBaseUrl(server.baseUrl());
        f.start();
        veriunenoua_form->findChild<QTimer*>(QStringLiteral("Timer1"))->setInterval(50);
        QSignalSpy closed(Main_Form, &TMain_Form::closed);
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QTRY_VERIFY(veriunenoua_form->isVisible());

        QTest::mouseClick(
            veriunenoua_form->findChild<QPushButton*>(QStringLiteral("bsSkinButton1")),
            Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
        const QString kit = QDir::toNativeSeparators(f.folder + QStringLiteral("Kit/v.2.03/"));
        QCOMPARE(f.shell.opened, QStringList{kit + QStringLiteral("setup.exe")});
        QFile stored(kit + QStringLiteral("readme.txt"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), QByteArray("kit notes"));
        QCOMPARE(f.readFile(QStringLiteral("config.ini")), QByteArray("[BRNV]\r\nSkin=Blue\r\n"));
    }
};

QTEST_MAIN(TestMainFlow)
#include "tst_mainflow.moc"
