/*
 * Drives the launcher's main window end to end through MainFixture, one fixture per test case.
 * Each case fills the fixture's folder with config.ini and Setup.dat bytes, calls start() to build
 * the global windows from them, then triggers commands, keys, the grid or a close. It then checks
 * what the fixture recorded: messages shown, error reports, targets handed to f.shell, and the
 * bytes written back. Cases that restart call closeMain(), stop() and start() again, so the second
 * start reads what the first close wrote. Message boxes take their answers from f.nextAnswers,
 * which must be queued before the command that asks.
 */
#include "MainFixture.h"

#include "catalogue/VirtualTable.h"
#include "settings/ColorScheme.h"
#include "settings/ShortcutTargets.h"
#include "ui/GridFilterProxy.h"
#include "ui/LaunchProgressBar.h"
#include "ui/Scheme.h"
#include "ui/TAboutBox.h"
#include "ui/TAddMod_form.h"
#include "ui/Tdetalii_form.h"
#include "ui/Tveriunenoua_form.h"

#include "Ribbon.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// Reads column 1 of the view's model row by row, so the list follows the grid's displayed order
// after sorting and filtering, not the catalogue's own order; headerSortsAndFilters relies on that
// difference. Valid only while Main_Form exists, that is between start() and the fixture's
// teardown.
QStringList versionsInGrid()
{
    QStringList versions;
    const QAbstractItemModel* model = Main_Form->cxGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        versions << model->index(row, 1).data().toString();
    return versions;
}

QString currentVersion()
{
    const FieldValue value = Main_Form->VirtualTable1->fieldByName(u"Versiunea");
    return value.isNull() ? QStringLiteral("<none>") : value.toString();
}

// Inserts, fills and posts one record, so the link is committed before the caller goes on. The
// fixed /db, /exe and /net paths come back in the written list, e.g. version "1" named "A" is
// saved as "A;1;/db;/exe;/net;\r\n". A posted link also becomes the current record, as
// committedLinkBecomesCurrentInGrid shows.
void addLink(const QString& version, const QString& name)
{
    VirtualTable* table = Main_Form->VirtualTable1;
    table->insert();
    table->setFieldByName(u"Versiunea", version);
    table->setFieldByName(u"Denumire", name);
    table->setFieldByName(u"CaleBD", QStringLiteral("/db"));
    table->setFieldByName(u"CALEEXE", QStringLiteral("/exe"));
    table->setFieldByName(u"NETDIR", QStringLiteral("/net"));
    table->post();
}

// visualRect gives viewport coordinates, so the point is meant for events sent to
// cxGrid1->viewport(), not to the view itself. Column 2 is used because it is the widest (500 px)
// and its centre always lies inside the row.
QPoint rowCentre(int row)
{
    QTableView* grid = Main_Form->cxGrid1;
    return grid->visualRect(grid->model()->index(row, 2)).center();
}
} // namespace

// Each private slot is one QtTest case; a slot whose name ends in _data supplies the rows that
// QFETCH reads in the slot of the same name without the suffix.
class TestMainForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First, before any other window of this process has read a picture: the main window's
    // pictures are read by Qt's own PNG reader, and no image format plugin comes with them.
    void startLoadsNoImagePlugin()
    {
#ifndef Q_OS_LINUX
        // /proc/self/maps exists only on Linux, so on every other system the case is skipped
        // rather than failed.
        QSKIP("reads the process's own list of mapped files");
#else
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        // grab() paints the whole window, so every picture it shows has been decoded before the
        // list of mapped files is read.
        Main_Form->grab();
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        // A mapped path containing an imageformats folder means a plugin was loaded; the whole map
        // is printed when the check fails.
        QVERIFY2(!mapped.contains("/imageformats/"), mapped.constData());
#endif
    }

    // ------------------------------------------------------------ start-up and close

    void firstStartCreatesBothFiles()
    {
        MainFixture f;
        f.start();
        // No files exist yet: the catalogue starts empty and the blue scheme, skin index 0, is the
        // default.
        QCOMPARE(Main_Form->VirtualTable1->recordCount(), 0);
        QVERIFY(Main_Form->dxBarLargeButtonBlueScheme->isChecked());
        QCOMPARE(Skins::instance().skinIndex(), 0);
        QVERIFY(f.closeMain());
        // The close writes both files even though nothing was changed: the settings with CR LF
        // line ends, and an empty list.
        QCOMPARE(f.readFile(QStringLiteral("config.ini")), QByteArray("[BRNV]\r\nSkin=Blue\r\n"));
        QCOMPARE(f.readFile(QStringLiteral("Setup.dat")), QByteArray());
        QVERIFY(f.messages.isEmpty());
    }

    void windowsCreatedInOrder()
    {
        MainFixture f;
        f.start();
        // updateinternet_form must exist as well, but it is left out of the name, caption and
        // visibility checks below.
        QVERIFY(Main_Form && AddMod_form && AboutBox && detalii_form && veriunenoua_form &&
                updateinternet_form);
        const QList<QWidget*> windows{Main_Form, AddMod_form, AboutBox, detalii_form,
                                      veriunenoua_form};
        const QStringList names{"Main_Form", "AddMod_form", "AboutBox", "detalii_form",
                                "veriunenoua_form"};
        // Captions are compared exactly, including the doubled inner space and the two leading
        // spaces.
        const QStringList captions{"Kaldor Launch Norvale Edition", "Legatura  Kaldoria", "About",
                                   "Detalii legatura", "  Versiune Noua"};
        for (int i = 0; i < windows.size(); ++i) {
            QCOMPARE(windows[i]->objectName(), names[i]);
            QCOMPARE(windows[i]->windowTitle(), captions[i]);
            QVERIFY(!windows[i]->isVisible());
        }
        QCOMPARE(Main_Form->size(), QSize(711, 417));
    }

    void listWrittenAtCloseIsReadAtNextStart()
    {
        MainFixture f;
        // Read under any case of its name; lines come back sorted, CR LF, every field ended.
        f.writeFile(
            QStringLiteral("Setup.dat"),
            "B;9.0;D:\\B;D:\\b.exe;D:\\Net;\r\nA;10.1;D:\\A;D:\\a.exe;D:\\Net;\nC;8.5;x;y;z;\r");
        f.start();
        QCOMPARE(Main_Form->VirtualTable1->recordCount(), 3);
        addLink(QStringLiteral("9.5"), QStringLiteral("D"));
        QVERIFY(f.closeMain());
        const QByteArray written = f.readFile(QStringLiteral("Setup.dat"));
        // Versions sort as text, so "10.1" comes before "8.5" and "9.0". The added link "9.5"
        // sorts last, and every line is rewritten with CR LF, including the one that was read with
        // a bare CR.
        QCOMPARE(written, QByteArray("A;10.1;D:\\A;D:\\a.exe;D:\\Net;\r\nC;8.5;x;y;z;\r\n"
                                     "B;9.0;D:\\B;D:\\b.exe;D:\\Net;\r\nD;9.5;/db;/exe;/net;\r\n"));
        f.stop();
        f.start();
        // After the restart the grid shows the saved order unchanged.
        QCOMPARE(versionsInGrid(), (QStringList{"10.1", "8.5", "9.0", "9.5"}));
    }

    void unreadableListStartsEmptyAndSilent()
    {
        MainFixture f;
        // A folder takes the list's name in lower case. Reading it fails, and start-up carries on
        // with an empty catalogue and no report.
        QVERIFY(QDir(f.folder).mkdir(QStringLiteral("setup.dat")));
        f.start();
        QCOMPARE(Main_Form->VirtualTable1->recordCount(), 0);
        QVERIFY(f.reports.isEmpty());
    }

    // A close that cannot save keeps the window open and the old files whole.
    void failedSettingsWriteKeepsWindowOpen()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;a;b;c;\r\n");
        // A folder named config.ini makes the settings write fail while the list is still readable
        // at start.
        QVERIFY(QDir(f.folder).mkdir(QStringLiteral("config.ini")));
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        // Deleting the only link means a successful save would empty Setup.dat, so its unchanged
        // bytes below show that no list write happened.
        Main_Form->VirtualTable1->deleteCurrent();
        Main_Form->close();
        QVERIFY(Main_Form->isVisible());
        // The report carries the folder in native separators followed by the file name and a
        // closing period.
        QCOMPARE(f.reports,
                 QStringList{QStringLiteral("Unable to write to ") +
                             QDir::toNativeSeparators(f.folder) + QStringLiteral("config.ini.")});
        // The list was not touched.
        QCOMPARE(f.readFile(QStringLiteral("Setup.dat")), QByteArray("A;1;a;b;c;\r\n"));
    }

    void failedListWriteKeepsWindowOpen()
    {
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        // The list's name is taken by a folder: it cannot be written.
        QVERIFY(QDir(f.folder).mkdir(QStringLiteral("Setup.dat")));
        addLink(QStringLiteral("1"), QStringLiteral("A"));
        Main_Form->close();
        QVERIFY(Main_Form->isVisible());
        // Only its closing period is checked, because the text of a list-write failure is not
        // fixed here.
        QCOMPARE(f.reports.size(), 1);
        QVERIFY(f.reports[0].endsWith(u'.'));
        // The settings were written first.
        QCOMPARE(f.readFile(QStringLiteral("config.ini")), QByteArray("[BRNV]\r\nSkin=Blue\r\n"));
        // Once the name is free again, the next close saves everything.
        QVERIFY(QDir(f.folder).rmdir(QStringLiteral("Setup.dat")));
        f.reports.clear();
        QVERIFY(f.closeMain());
        // The link added before the failed close is still in the catalogue, so the retry writes
        // it.
        QCOMPARE(f.readFile(QStringLiteral("Setup.dat")), QByteArray("A;1;/db;/exe;/net;\r\n"));
    }

    // Whatever the save throws, not only the program's own errors, is reported and keeps the
    // window open: a settings file far larger than memory makes the read before the write fail
    // with the standard library's std::bad_alloc.
    void closeReportsFailuresOfAnyKind()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // The sanitizers' allocators end the process on a huge failed allocation instead of
        // throwing, so the case cannot run under them.
        QSKIP("the sanitizers' allocator ends the program where the system's malloc fails");
#endif
#ifdef Q_OS_LINUX
        // Overcommit mode "1" grants every allocation, so reading the 8 TiB file would exhaust
        // memory instead of throwing std::bad_alloc.
        QFile overcommit(QStringLiteral("/proc/sys/vm/overcommit_memory"));
        if (overcommit.open(QIODevice::ReadOnly) && overcommit.readAll().trimmed() == "1")
            QSKIP("the system grants any allocation, and would fill its memory instead");
#endif
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;a;b;c;\r\n");
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QFile settings(f.folder + QStringLiteral("config.ini"));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        // Sparse: no disk space is used.
        if (!settings.resize(qint64(8) << 40))
            QSKIP("the file system holds no sparse file of 8 TiB");
        settings.close();
        // The spy shows whether the close actually finished: count 0 after the failed attempt, 1
        // after the successful one.
        QSignalSpy closed(Main_Form, &TMain_Form::closed);

        Main_Form->close();

        QVERIFY(Main_Form->isVisible());
        QCOMPARE(closed.count(), 0);
        QCOMPARE(f.reports.size(), 1);
        // The report names the exception type, and its full text is printed if the check fails.
        QVERIFY2(f.reports[0].contains(QStringLiteral("bad_alloc")), qPrintable(f.reports[0]));
        // The failure happens while the settings are being saved, before the list, so Setup.dat
        // keeps the bytes it started with.
        QCOMPARE(f.readFile(QStringLiteral("Setup.dat")), QByteArray("A;1;a;b;c;\r\n"));

        // With the file readable again, the next close saves and ends.
        QVERIFY(QFile::remove(f.folder + QStringLiteral("config.ini")));
        f.reports.clear();
        QVERIFY(f.closeMain());
        QCOMPARE(closed.count(), 1);
    }

#ifdef Q_OS_UNIX
    void readOnlyFolderLosesNothing()
    {
        // Root ignores directory permissions, so a read-only folder would not make the save fail.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;a;b;c;\r\n");
        f.writeFile(QStringLiteral("config.ini"), "[BRNV]\r\nSkin=Black\r\n");
        f.start();
        // The added link gives the save something new to write, so unchanged files prove nothing
        // was overwritten.
        addLink(QStringLiteral("2"), QStringLiteral("B"));
        // Without write permission on the folder, no entry can be created, renamed or removed in
        // it.
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        Main_Form->show();
        Main_Form->close();
        QVERIFY(Main_Form->isVisible());
        // The close is refused and exactly one failure is reported.
        QCOMPARE(f.reports.size(), 1);
        // Write permission is restored before the files are read back and before f goes out of
        // scope, whatever the checks find.
        QFile::setPermissions(f.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(f.readFile(QStringLiteral("Setup.dat")), QByteArray("A;1;a;b;c;\r\n"));
        QCOMPARE(f.readFile(QStringLiteral("config.ini")), QByteArray("[BRNV]\r\nSkin=Black\r\n"));
    }
#endif

    void timerClosesAndSaves()
    {
        MainFixture f;
        f.start();
        QTimer* timer = Main_Form->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        // Timer1 is built with a 3000 ms interval and is not running after start-up.
        QCOMPARE(timer->interval(), 3000);
        QVERIFY(!timer->isActive());
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        Main_Form->cxProgressBar1->setPosition(100);
        Main_Form->cxProgressBar1->setText(QStringLiteral("Se executa programul"));
        QSignalSpy closed(Main_Form, &TMain_Form::closed);
        // The interval is shortened to 50 ms so the case does not wait three seconds; QTRY_COMPARE
        // then polls until closed is emitted.
        timer->setInterval(50);
        timer->start();
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!Main_Form->isVisible());
        QVERIFY(!timer->isActive());
        // When the timer fires, the progress position is reset to 0 while the text set above
        // stays, panel 0 reads "-", and the timer is stopped.
        QCOMPARE(Main_Form->cxProgressBar1->position(), 0);
        QCOMPARE(Main_Form->cxProgressBar1->text(), QStringLiteral("Se executa programul"));
        QCOMPARE(Main_Form->statusPanelText(0), QStringLiteral("-"));
        // The close that ends the timer also saves, writing an empty list because no links were
        // loaded.
        QCOMPARE(f.readFile(QStringLiteral("Setup.dat")), QByteArray());
    }

    // ------------------------------------------------------------ colour schemes

    void schemeSurvivesRestart_data()
    {
        // Columns: bytes stored in config.ini, the name of the scheme command expected to be
        // checked, the skin index it maps to (Blue 0, Black 1, Silver 2), and the bytes expected
        // after close.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("down");
        QTest::addColumn<int>("skin");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("Silver") << QByteArray("[BRNV]\r\nSkin=Silver\r\n")
                                << "dxBarLargeButtonSilverScheme" << 2
                                << QByteArray("[BRNV]\r\nSkin=Silver\r\n");
        // Section and key match in any case. The rewrite keeps the section's own case, its LF line
        // ends and the other section, but writes the key as "Skin".
        QTest::newRow("Black, other case")
            << QByteArray("[brnv]\nSKIN=Black\n[Other]\nX=1\n") << "dxBarLargeButtonBlackScheme"
            << 1 << QByteArray("[brnv]\nSkin=Black\n[Other]\nX=1\n");
        // The value matches only in its exact case: "silver" is not recognised, so Blue (index 0)
        // is used and saved, exactly as for an empty value.
        QTest::newRow("silver lower case")
            << QByteArray("[BRNV]\r\nSkin=silver\r\n") << "dxBarLargeButtonBlueScheme" << 0
            << QByteArray("[BRNV]\r\nSkin=Blue\r\n");
        QTest::newRow("empty") << QByteArray("[BRNV]\r\nSkin=\r\n") << "dxBarLargeButtonBlueScheme"
                               << 0 << QByteArray("[BRNV]\r\nSkin=Blue\r\n");
    }
    void schemeSurvivesRestart()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, down);
        QFETCH(int, skin);
        QFETCH(QByteArray, written);
        MainFixture f;
        f.writeFile(QStringLiteral("config.ini"), stored);
        f.start();
        // Each row names a different command, so the lookup is by object name rather than through
        // a fixed member.
        auto* command = Main_Form->findChild<RibbonCommand*>(down);
        QVERIFY(command && command->isChecked());
        QCOMPARE(Skins::instance().skinIndex(), skin);
        // Every widget is styled once at start-up, in the stored scheme's skin.
        QCOMPARE(Skins::instance().loadCount(), 1);
        // The ribbon's colours must equal those of the scheme at the same index that Skins
        // reports.
        QVERIFY(Main_Form->ribbon()->colors() == Schemes::byIndex(skin).ribbon);
        QVERIFY(f.closeMain());
        QCOMPARE(f.readFile(QStringLiteral("config.ini")), written);
    }

    void schemeChosenClosedAndRestored()
    {
        MainFixture f;
        f.start();
        // Triggering the command both checks it and unchecks Blue, so the scheme commands act as
        // one exclusive group.
        Main_Form->dxBarLargeButtonBlackScheme->trigger();
        QVERIFY(Main_Form->dxBarLargeButtonBlackScheme->isChecked());
        QVERIFY(!Main_Form->dxBarLargeButtonBlueScheme->isChecked());
        // Black gives dialogs the grey (105, 105, 105).
        QCOMPARE(Main_Form->dialogColor(), QColor(105, 105, 105));
        QCOMPARE(Skins::instance().skinIndex(), 1);
        QVERIFY(f.closeMain());
        f.stop();
        // After close and restart, the saved Black scheme is checked again and its ribbon colours
        // are in use.
        f.start();
        QVERIFY(Main_Form->dxBarLargeButtonBlackScheme->isChecked());
        QVERIFY(Main_Form->ribbon()->colors() == Schemes::black().ribbon);
    }

    void clickingSchemeInForceKeepsSkin()
    {
        MainFixture f;
        f.start();
        const int loads = Skins::instance().loadCount();
        // Blue is already in force at start, so triggering it keeps it checked and loads no skin
        // again.
        Main_Form->dxBarLargeButtonBlueScheme->trigger();
        QVERIFY(Main_Form->dxBarLargeButtonBlueScheme->isChecked());
        QCOMPARE(Skins::instance().loadCount(), loads);
        Main_Form->dxBarLargeButtonSilverScheme->trigger();
        // Switching to Silver loads exactly one more skin and gives dialogs the colour (170, 174,
        // 181).
        QCOMPARE(Skins::instance().loadCount(), loads + 1);
        QCOMPARE(Main_Form->dialogColor(), QColor(170, 174, 181));
    }

    // ------------------------------------------------------------ ribbon options

    void ribbonOptions()
    {
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        Ribbon* ribbon = Main_Form->ribbon();
        // Button6 toggles the ribbon form, 7 the application button, 10 the quick access toolbar,
        // and 8 and 9 place that toolbar above or below the ribbon.
        auto* form = Main_Form->dxBarLargeButton6;
        auto* appButton = Main_Form->dxBarLargeButton7;
        auto* visible = Main_Form->dxBarLargeButton10;
        auto* above = Main_Form->dxBarLargeButton8;
        auto* below = Main_Form->dxBarLargeButton9;
        for (auto* cmd : {form, appButton, visible, above})
            QVERIFY(cmd->isChecked());
        QVERIFY(!below->isChecked());
        QVERIFY(ribbon->supportNonClientDrawing());

        // Turning off non-client drawing disables the application-button command but leaves it
        // checked and the button visible; turning it back on re-enables the command.
        form->trigger();
        QVERIFY(!ribbon->supportNonClientDrawing());
        QVERIFY(!appButton->isEnabled());
        QVERIFY(appButton->isChecked());
        QVERIFY(ribbon->isApplicationButtonVisible());
        form->trigger();
        QVERIFY(ribbon->supportNonClientDrawing());
        QVERIFY(appButton->isEnabled());

        appButton->trigger();
        QVERIFY(!ribbon->isApplicationButtonVisible());
        QVERIFY(!appButton->isChecked());
        appButton->trigger();
        QVERIFY(ribbon->isApplicationButtonVisible());

        // Above and below act as a pair: checking one unchecks the other.
        below->trigger();
        QCOMPARE(ribbon->quickAccessToolbarPosition(), QuickAccessToolbarPosition::BelowRibbon);
        QVERIFY(below->isChecked() && !above->isChecked());
        // Hiding the toolbar disables both position commands but keeps the chosen position;
        // showing it again re-enables them with "below" still in force.
        visible->trigger();
        QVERIFY(!ribbon->isQuickAccessToolbarVisible());
        QVERIFY(!above->isEnabled() && !below->isEnabled());
        QVERIFY(below->isChecked());
        visible->trigger();
        QVERIFY(above->isEnabled() && below->isEnabled());
        QCOMPARE(ribbon->quickAccessToolbarPosition(), QuickAccessToolbarPosition::BelowRibbon);

        // Moved back from the ribbon's own context menu: the position commands follow.
        ribbon->setQuickAccessToolbarPosition(QuickAccessToolbarPosition::AboveRibbon);
        QTRY_VERIFY(above->isChecked());
        QVERIFY(!below->isChecked());
    }

    void optionsAreNotStored()
    {
        MainFixture f;
        f.start();
        // Ribbon form, toolbar visibility and scheme are all changed, but only the scheme is saved
        // across the restart.
        Main_Form->dxBarLargeButton6->trigger();
        Main_Form->dxBarLargeButton10->trigger();
        Main_Form->dxBarLargeButtonSilverScheme->trigger();
        QVERIFY(f.closeMain());
        f.stop();
        f.start();
        // Both ribbon options are back at their defaults after the restart, while Silver is
        // restored.
        QVERIFY(Main_Form->ribbon()->supportNonClientDrawing());
        QVERIFY(Main_Form->ribbon()->isQuickAccessToolbarVisible());
        QVERIFY(Main_Form->dxBarLargeButton6->isChecked());
        QVERIFY(Main_Form->dxBarLargeButtonSilverScheme->isChecked());
    }

    // ------------------------------------------------------------ commands

    void commandsInTheirPlaces()
    {
        MainFixture f;
        f.start();
        Ribbon* ribbon = Main_Form->ribbon();
        const QList<RibbonCommand*> ribbonCommands{Main_Form->dxBarButtonFind,
                                                   Main_Form->dxBarButtonReplace,
                                                   Main_Form->dxBarLargeButton1,
                                                   Main_Form->dxBarLargeButton5,
                                                   Main_Form->dxBarLargeButton4,
                                                   Main_Form->dxBarLargeButton3,
                                                   Main_Form->dxBarLargeButtonBlueScheme,
                                                   Main_Form->dxBarLargeButtonBlackScheme,
                                                   Main_Form->dxBarLargeButtonSilverScheme,
                                                   Main_Form->dxBarLargeButton6,
                                                   Main_Form->dxBarLargeButton7,
                                                   Main_Form->dxBarLargeButton10,
                                                   Main_Form->dxBarLargeButton8,
                                                   Main_Form->dxBarLargeButton9,
                                                   Main_Form->dxBarButton1,
                                                   Main_Form->dxBarButton5,
                                                   Main_Form->dxBarButton4,
                                                   Main_Form->dxBarButton6,
                                                   Main_Form->dxBarButton2,
                                                   Main_Form->dxBarLargeButton2,
                                                   Main_Form->dxBarButton16,
                                                   Main_Form->dxBarButton11,
                                                   Main_Form->dxBarButton12};
        // Each listed command must have a button on the ribbon, and none is disabled at start; a
        // missing button prints the command's name.
        for (RibbonCommand* cmd : ribbonCommands) {
            QVERIFY2(ribbon->buttonFor(cmd), qPrintable(cmd->objectName()));
            QVERIFY(cmd->isEnabled());
        }
        QStringList popup;
        // The grid's popup menu holds these five items in this order, each with an icon.
        for (QAction* action : Main_Form->dxRibbonPopupMenu1->actions())
            popup << action->text();
        QCOMPARE(popup, (QStringList{"Intrare", "Adauga", "Modifica", "Sterge",
                                     "Vizualizare legatura Kaldoria"}));
        for (QAction* action : Main_Form->dxRibbonPopupMenu1->actions())
            QVERIFY(!action->icon().isNull());
        RibbonApplicationMenu* menu = ribbon->applicationMenu();
        // The application menu lists exactly three large items and one footer button, Exit.
        QCOMPARE(menu->largeItems(),
                 (QList<RibbonCommand*>{Main_Form->dxBarButton3, Main_Form->dxBarButton9,
                                        Main_Form->dxBarButton7}));
        QCOMPARE(menu->footerButtons(), QList<RibbonCommand*>{Main_Form->dxBarButtonExit});
        QCOMPARE(menu->rightPaneHeader(), QStringLiteral("Startora Second Edition"));
        // The quick access toolbar starts with no commands of its own.
        QVERIFY(ribbon->quickAccessToolbarCommands().isEmpty());
        QCOMPARE(Main_Form->dxBarButtonFind->keyTip(), QStringLiteral("FD"));
        // Alt+X on the Exit command is the shortcut altXClosesAndSaves presses.
        QCOMPARE(Main_Form->dxBarButtonExit->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    }

    void tips_data()
    {
        // A row with a header describes a screen tip, and only its description is checked; a row
        // with an empty header describes a plain hint.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("hint");
        QTest::newRow("add") << "dxBarButtonFind"
                             << "Editare Legaturi"
                             << "Se audauga respectiv modifica legaturile la Kaldoria"
                             << "";
        QTest::newRow("delete") << "dxBarButtonReplace"
                                << ""
                                << ""
                                << "Sterge legatura Kaldoria";
        QTest::newRow("enter") << "dxBarLargeButton1"
                               << ""
                               << ""
                               << "Intrare";
        // "Modifica1" is looked up by name like the others; it is not in the ribbon list checked
        // in commandsInTheirPlaces.
        QTest::newRow("modify") << "Modifica1"
                                << ""
                                << ""
                                << "Modifica";
        QTest::newRow("backup") << "dxBarLargeButton3"
                                << "Salvare date"
                                << "salvare date pentru siguranta"
                                << "";
        QTest::newRow("blue") << "dxBarLargeButtonBlueScheme"
                              << "Blue"
                              << "Apply Blue Color Scheme"
                              << "";
        QTest::newRow("form") << "dxBarLargeButton6"
                              << "Ribbon Form"
                              << "Toggle to display the editor either as a ribbon or normal form"
                              << "";
        QTest::newRow("qat") << "dxBarLargeButton10"
                             << "Quick Access Toolbar Visibility"
                             << "Toggle to show/hide Quick Access Toolbar"
                             << "";
        QTest::newRow("below") << "dxBarLargeButton9"
                               << "Below the Ribbon"
                               << "Show Quick Access Toolbar below the Ribbon"
                               << "";
        // The description ends in a space and is compared exactly.
        QTest::newRow("brisca") << "dxBarButton16"
                                << "Brisca"
                                << "Brisca "
                                << "";
        QTest::newRow("bnr") << "dxBarButton12"
                             << ""
                             << ""
                             << "BNR";
        QTest::newRow("velmora") << "dxBarLargeButton4"
                                 << ""
                                 << ""
                                 << "Brisca  Velmora - Asistenta Online";
        // A hint with a description: hovering shows the plain hint, not a screen tip.
        QTest::newRow("exit") << "dxBarButtonExit"
                              << ""
                              << "Closes the application"
                              << "Exit";
    }
    void tips()
    {
        QFETCH(QString, command);
        QFETCH(QString, header);
        QFETCH(QString, description);
        QFETCH(QString, hint);
        MainFixture f;
        f.start();
        auto* cmd = Main_Form->findChild<RibbonCommand*>(command);
        QVERIFY(cmd);
        QCOMPARE(cmd->screenTip().header, header);
        // With a screen tip present, the hint checks below do not apply, so the case ends here.
        if (!header.isEmpty()) {
            QCOMPARE(cmd->screenTip().description, description);
            return;
        }
        QVERIFY(cmd->screenTip().isEmpty());
        QCOMPARE(cmd->hint(), hint);
        QCOMPARE(cmd->toolTipText(), hint);
        // The accessible description is the description when there is one, else the hint. For
        // exit: the tooltip is "Exit" while the accessible description is "Closes the
        // application".
        QCOMPARE(cmd->accessibleDescription(), description.isEmpty() ? hint : description);
    }

    void shortcutsHandTheirTargetsToTheDesktop()
    {
        MainFixture f;
        f.start();
        // The first eight targets come from ShortcutTargets and the last two are mailto links with
        // empty subject and body.
        const QList<std::pair<RibbonCommand*, QString>> cases{
            {Main_Form->dxBarLargeButton5, ShortcutTargets::AssistanceDornik},
            {Main_Form->dxBarLargeButton4, ShortcutTargets::AssistanceVelmora},
            {Main_Form->dxBarButton6, ShortcutTargets::TeamSite},
            {Main_Form->dxBarButton2, ShortcutTargets::ApplicationSite},
            {Main_Form->dxBarLargeButton2, ShortcutTargets::ApplicationTeamSite},
            {Main_Form->dxBarButton16, ShortcutTargets::CompanySite},
            {Main_Form->dxBarButton11, ShortcutTargets::AccountingExpertise},
            {Main_Form->dxBarButton12, ShortcutTargets::NationalBank},
            {Main_Form->dxBarButton5, QStringLiteral("mailto:office@example.com?subject=&body=")},
            {Main_Form->dxBarButton4, QStringLiteral("mailto:suport@example.com?subject=&body=")},
        };
        for (const auto& [cmd, target] : cases) {
            // Clearing before each trigger makes the check require exactly one opened target per
            // command, not one or more.
            f.shell.opened.clear();
            cmd->trigger();
            QCOMPARE(f.shell.opened, QStringList{target});
        }
        // No command shows a message along the way.
        QVERIFY(f.messages.isEmpty());
    }

    void backupTool()
    {
        MainFixture f;
        f.start();
        Main_Form->dxBarLargeButton3->trigger();
        // Without the tool beside the program, the command only shows this message and opens
        // nothing.
        QCOMPARE(f.messages, QStringList{QStringLiteral(
                                 "Error | Acest modul este optional. Contactati producatorul ")});
        QVERIFY(f.shell.opened.isEmpty());

        f.messages.clear();
        QVERIFY(QDir(f.folder).mkdir(QStringLiteral("FULLSAVE")));
        // An empty file at FULLSAVE/FULLSAVE.exe inside the fixture's folder is enough: only its
        // presence is checked before it is handed to the shell in native separators.
        const QString tool = f.folder + QStringLiteral("FULLSAVE") + QDir::separator() +
                             QStringLiteral("FULLSAVE.exe");
        QFile file(tool);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Main_Form->dxBarLargeButton3->trigger();
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.shell.opened, QStringList{QDir::toNativeSeparators(tool)});
    }

    void helpButtonDoesNothing()
    {
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QAbstractButton* help = Main_Form->ribbon()->helpButton();
        QVERIFY(help && help->isVisible());
        // The ribbon's help button is visible and clickable, yet the click must produce no
        // message, report or shell target and must not close the window.
        QTest::mouseClick(help, Qt::LeftButton);
        QVERIFY(f.messages.isEmpty() && f.reports.isEmpty() && f.shell.opened.isEmpty());
        QVERIFY(Main_Form->isVisible());
    }

    // ------------------------------------------------------------ grid

    void gridColumns()
    {
        MainFixture f;
        f.start();
        QHeaderView* header = Main_Form->cxGrid1->horizontalHeader();
        // Column 0 is 40 px wide with no caption, and the name column is fixed at 500 px.
        QCOMPARE(header->sectionSize(0), 40);
        // Wider only where the font leaves no room for the caption, the sort mark and the
        // filter button.
        QVERIFY(header->sectionSize(1) >= 86);
        QCOMPARE(header->sectionSize(2), 500);
        const QAbstractItemModel* model = Main_Form->cxGrid1->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Versiunea"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Denumire"));
        // Cells cannot be edited in place, and clicking selects whole rows.
        QCOMPARE(Main_Form->cxGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(Main_Form->cxGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void committedLinkBecomesCurrentInGrid()
    {
        MainFixture f;
        f.start();
        // Links are added out of order to show that the grid sorts them by version.
        addLink(QStringLiteral("5"), QStringLiteral("E"));
        addLink(QStringLiteral("3"), QStringLiteral("C"));
        addLink(QStringLiteral("4"), QStringLiteral("D"));
        QCOMPARE(versionsInGrid(), (QStringList{"3", "4", "5"}));
        // The last one posted, "4", stays current and sits in the middle row, index 1.
        QCOMPARE(Main_Form->cxGrid1->currentIndex().row(), 1);
        QCOMPARE(currentVersion(), QStringLiteral("4"));
    }

    void rightClickMakesRowCurrentBeforeMenu()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;a;b;c;\r\nB;2;a;b;c;\r\nC;3;a;b;c;\r\n");
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        // Row 0, version "1", is made current first, so a change to "3" can only come from the
        // right-click.
        Main_Form->cxGrid1->setCurrentIndex(Main_Form->cxGrid1->model()->index(0, 1));
        QCOMPARE(currentVersion(), QStringLiteral("1"));

        QWidget* viewport = Main_Form->cxGrid1->viewport();
        const QPoint at = rowCentre(2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        // The event is sent synchronously, so the current record has already moved before the next
        // line runs; the menu appears later, hence the QTRY.
        QApplication::sendEvent(viewport, &event);
        QCOMPARE(currentVersion(), QStringLiteral("3"));
        QTRY_VERIFY(Main_Form->dxRibbonPopupMenu1->isVisible());
        Main_Form->dxRibbonPopupMenu1->hide();

        // "Sterge" from the menu deletes the row that was right-clicked.
        f.nextAnswers << SkinMessageBox::Result::Yes;
        Main_Form->dxBarButton15->trigger();
        QCOMPARE(versionsInGrid(), (QStringList{"1", "2"}));
        QCOMPARE(f.messages,
                 QStringList{QStringLiteral("Confirm | Esti sigur ca doresti sa stergi ?")});
    }

    void deleteCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // Data are the delete command's name, the answer cast to int for the data column, and the
        // versions left afterwards.
        QTest::newRow("ribbon yes")
            << "dxBarButtonReplace" << int(SkinMessageBox::Result::Yes) << QStringList{"1", "3"};
        QTest::newRow("ribbon no") << "dxBarButtonReplace" << int(SkinMessageBox::Result::No)
                                   << QStringList{"1", "2", "3"};
        QTest::newRow("popup yes")
            << "dxBarButton15" << int(SkinMessageBox::Result::Yes) << QStringList{"1", "3"};
        QTest::newRow("popup no") << "dxBarButton15" << int(SkinMessageBox::Result::No)
                                  << QStringList{"1", "2", "3"};
    }
    void deleteCommands()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;a;b;c;\r\nB;2;a;b;c;\r\nC;3;a;b;c;\r\n");
        f.start();
        // The middle record, version "2", is the one each delete command removes.
        Main_Form->VirtualTable1->setCurrentRow(1);
        f.nextAnswers << SkinMessageBox::Result(answer);
        Main_Form->findChild<RibbonCommand*>(command)->trigger();
        QCOMPARE(versionsInGrid(), left);
        QCOMPARE(f.reports, QStringList());
        // After a confirmed delete, the record that followed the deleted one, version "3", becomes
        // current.
        if (left.size() == 2)
            QCOMPARE(currentVersion(), QStringLiteral("3"));
    }

    void deleteOnEmptyCatalogueIsReported()
    {
        MainFixture f;
        f.start();
        // The answer is queued in case a question is asked; the expected outcome is a single
        // report naming the table.
        f.nextAnswers << SkinMessageBox::Result::Yes;
        Main_Form->dxBarButtonReplace->trigger();
        QCOMPARE(f.reports,
                 QStringList{QStringLiteral(
                     "VirtualTable1: Cannot perform this operation on an empty dataset.")});
    }

    void deleteKeyAsksTheGridsOwnQuestion_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        // Delete, with or without Ctrl, asks the grid's own question, which differs from the
        // ribbon command's; Ok deletes row 0, leaving "2", and Cancel keeps both rows.
        QTest::newRow("delete ok")
            << int(Qt::NoModifier) << int(SkinMessageBox::Result::Ok) << QStringList{"2"};
        QTest::newRow("ctrl+delete ok")
            << int(Qt::ControlModifier) << int(SkinMessageBox::Result::Ok) << QStringList{"2"};
        QTest::newRow("delete cancel")
            << int(Qt::NoModifier) << int(SkinMessageBox::Result::Cancel) << QStringList{"1", "2"};
    }
    void deleteKeyAsksTheGridsOwnQuestion()
    {
        QFETCH(int, modifiers);
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;a;b;c;\r\nB;2;a;b;c;\r\n");
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        Main_Form->VirtualTable1->setCurrentRow(0);
        f.nextAnswers << SkinMessageBox::Result(answer);
        QTest::keyClick(Main_Form->cxGrid1, Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.messages, QStringList{QStringLiteral("Confirm | Delete record?")});
        QCOMPARE(versionsInGrid(), left);
    }

    void enterLaunchesNothing()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), "A;1;a;b;c;\r\n");
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        Main_Form->cxGrid1->setFocus();
        // Both Return and the keypad Enter are pressed; neither may start a launch, open anything
        // or write the status panel.
        QTest::keyClick(Main_Form->cxGrid1, Qt::Key_Return);
        QTest::keyClick(Main_Form->cxGrid1, Qt::Key_Enter);
        QVERIFY(Main_Form->lastLaunch() == nullptr);
        QVERIFY(f.messages.isEmpty() && f.shell.opened.isEmpty());
        QCOMPARE(Main_Form->statusPanelText(0), QString());
    }

    void headerSortsAndFilters()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"),
                    "Beta;1;a;b;c;\r\nAlfa;2;a;b;c;\r\nBeta;3;a;b;c;\r\n");
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QHeaderView* header = Main_Form->cxGrid1->horizontalHeader();
        // The click lands 20 px into the name column's section, at half the header height, away
        // from the section edges.
        const QPoint nameSection(header->sectionViewportPosition(2) + 20, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameSection);
        // Ascending by name puts "Alfa", version "2", first.
        QCOMPARE(versionsInGrid().first(), QStringLiteral("2"));
        // The catalogue itself keeps its own order.
        QCOMPARE(Main_Form->VirtualTable1->link(0).value(Link::Versiunea).value_or(QString()),
                 QStringLiteral("1"));

        auto* proxy = Main_Form->DataSource1;
        // Filtering the name column on "Beta" leaves the two rows with that name; clearing the
        // filters brings all three back.
        proxy->setColumnFilter(2, QStringLiteral("Beta"));
        QCOMPARE(Main_Form->cxGrid1->model()->rowCount(), 2);
        proxy->clearFilters();
        QCOMPARE(Main_Form->cxGrid1->model()->rowCount(), 3);
    }

    // ------------------------------------------------------------ exit

    void altXClosesAndSaves()
    {
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        // The shortcut reaches the window only while it is the active one, so it is made active
        // before the key press.
        QApplication::setActiveWindow(Main_Form);
        // Choosing Silver makes the settings written by this close differ from the default Blue.
        Main_Form->dxBarLargeButtonSilverScheme->trigger();
        Main_Form->cxGrid1->setFocus();
        QSignalSpy closed(Main_Form, &TMain_Form::closed);
        QTest::keyClick(Main_Form->cxGrid1, Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(f.readFile(QStringLiteral("config.ini")), QByteArray("[BRNV]\r\nSkin=Silver\r\n"));
        // The key press saves both files on its way to closing.
        QCOMPARE(f.readFile(QStringLiteral("Setup.dat")), QByteArray());
    }

    void statusAndOverlays()
    {
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        // Both globe pictures share one 33 × 33 spot, so only one of them may be visible at a
        // time.
        QCOMPARE(Main_Form->image4->geometry(), QRect(669, 73, 33, 33));
        QCOMPARE(Main_Form->image5->geometry(), QRect(669, 73, 33, 33));
        // Offline: only the grey globe, once the check has ended.
        QTRY_VERIFY(Main_Form->image5->isVisible());
        QVERIFY(!Main_Form->image4->isVisible());
        // The picture is drawn at 33 × 33 logical pixels, matching the spot whatever the screen's
        // scale.
        QCOMPARE(Main_Form->image5->pixmap().deviceIndependentSize(), QSizeF(33, 33));
        // The progress bar starts at x 208, the same x as the second status panel, and ends at 208
        // + 495 = 703.
        QCOMPARE(Main_Form->cxProgressBar1->x(), 208);
        QCOMPARE(Main_Form->cxProgressBar1->width(), 495);
        QCOMPARE(Main_Form->statusPanelText(0), QString());
        QCOMPARE(Main_Form->statusPanelText(1), QString());
        QVERIFY(!Main_Form->RichEdit1->isVisible());
        // The panels keep their places whatever they hold.
        const auto* first = Main_Form->findChild<QLabel*>(QStringLiteral("dxStatusBarPanel0"));
        const auto* second = Main_Form->findChild<QLabel*>(QStringLiteral("dxStatusBarPanel1"));
        QVERIFY(first && second);
        // The panels are checked once empty and once with long text, so their geometry must not
        // follow their content.
        for (const QString& text : {QString(), QStringLiteral("Se executa Kaldoria Contabilitate")}) {
            Main_Form->setStatusPanelText(0, text);
            Main_Form->setStatusPanelText(1, text);
            // Text changes can post layout requests; delivering them first makes the geometry read
            // below the settled one.
            QCoreApplication::sendPostedEvents();
            // The first panel spans x 2 to 202 and the second starts at 208, both 18 px high at y
            // 3.
            QCOMPARE(first->geometry(), QRect(2, 3, 200, 18));
            QCOMPARE(second->geometry(), QRect(208, 3, 250, 18));
        }
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order, which is how
// startLoadsNoImagePlugin gets to run before any other case has read a picture.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
