/*
 * Checks the main window against the MainCommands table. One test walks every row of the table and
 * compares the created commands, the ribbon layout, the application menu and the popup menu with
 * what each row says. A data-driven test pins each ribbon command's tab, group, position and
 * button form at each shrink level. The helpers turn live widgets and table rows into string
 * lists, so a mismatch shows as a list difference. Each test builds its own MainFixture and calls
 * start() before it reads Main_Form.
 */
#include "MainFixture.h"

#include "ui/MainCommands.h"

#include "Ribbon.h"
#include "RibbonButton.h"

#include <QActionGroup>
#include <QMenu>
#include <QtTest>

namespace {
// Turns the table's char strings into QString, so each QCOMPARE compares QString with QString.
QString text(const char* ascii)
{
    return QString::fromLatin1(ascii);
}

QString formName(RibbonButtonStyle style)
{
    // Indexed by the style's integer value: 0 is large, 1 small, 2 picture. A value outside the
    // list gives an empty string from value() instead of failing.
    static const QStringList names{"large", "small", "picture"};
    return names.value(int(style));
}

// "Tab > Group > component (form)" for every button of the live ribbon, left to right, each
// group laid out at full size.
QStringList liveRibbon(const Ribbon& ribbon)
{
    QStringList places;
    for (const RibbonTab* tab : ribbon.tabs()) {
        for (RibbonGroup* group : tab->groups()) {
            // Puts the group back at full size so that buttonStyle() reports the full-width form;
            // a group left shrunk, for example by placeAndShrink, would otherwise report its
            // smaller forms.
            group->setLevel(0);
            for (const RibbonButton* button : group->buttons()) {
                places << QStringLiteral("%1 > %2 > %3 (%4)")
                              .arg(tab->caption(), group->caption(),
                                   button->command()->objectName(),
                                   formName(button->buttonStyle()));
            }
        }
    }
    return places;
}

QStringList objectNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (const QAction* action : actions)
        names << action->objectName();
    return names;
}

QStringList objectNames(const QList<RibbonCommand*>& commands)
{
    // Each RibbonCommand pointer converts to a QAction pointer, so this reuses the first overload.
    return objectNames(QList<QAction*>(commands.begin(), commands.end()));
}
} // namespace

class TestMainCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The loop that reads the table: every row made as written and placed where it says, and
    // nothing on the ribbon or in the menus that the table does not hold.
    void windowFollowsTable()
    {
        MainFixture f;
        // start() must run before Main_Form is read.
        f.start();
        Ribbon* ribbon = Main_Form->ribbon();

        // Tab count, order, captions and key tips must all match the table's tab list.
        QCOMPARE(ribbon->tabs().size(), qsizetype(MainCommands::tabs().size()));
        for (int i = 0; i < ribbon->tabs().size(); ++i) {
            QCOMPARE(ribbon->tabs()[i]->caption(), text(MainCommands::tabs()[i].caption));
            QCOMPARE(ribbon->tabs()[i]->keyTip(), text(MainCommands::tabs()[i].keyTip));
        }

        QStringList onRibbon, inMenu, atFooter;
        QMap<int, QString> inPopup;
        for (const MainCommand& row : MainCommands::rows()) {
            const QString name = text(row.component);
            // The help button is not a RibbonCommand member, so it is checked through the ribbon
            // and skipped by continue, which keeps it out of every collected list.
            if (row.menu == MenuPlace::HelpButton) {
                QCOMPARE(ribbon->helpButton()->objectName(), name);
                QCOMPARE(ribbon->helpButtonScreenTip().header, text(row.tipHeader));
                QCOMPARE(ribbon->helpButtonScreenTip().description, text(row.tipText));
                continue;
            }
            // row.member points to a member of the form; ->* reads that field from the live
            // window.
            RibbonCommand* cmd = Main_Form->*row.member;
            QVERIFY2(cmd, row.component);
            QCOMPARE(cmd->objectName(), name);
            // Exactly one child with the name, so two rows sharing a component name fail here.
            QCOMPARE(Main_Form->findChildren<RibbonCommand*>(name).size(), 1);
            QCOMPARE(cmd->text(), text(row.caption));
            QVERIFY2(!cmd->icon().isNull(), row.component);
            QCOMPARE(cmd->keyTip(), text(row.keyTip));
            QCOMPARE(cmd->hint(), text(row.hint));
            QCOMPARE(cmd->description(), text(row.description));
            QCOMPARE(cmd->screenTip().header, text(row.tipHeader));
            QCOMPARE(cmd->screenTip().description, text(row.tipText));
            // A null tipFooter stands for an empty footer.
            QCOMPARE(cmd->screenTip().footer, row.tipFooter ? *row.tipFooter : QString());
            QCOMPARE(cmd->isCheckable(), row.toggle);
            QCOMPARE(cmd->isChecked(), row.pressed);
            // A command with no action group compares as an empty string, so an empty toggleGroup
            // in the table means no group.
            QCOMPARE(cmd->actionGroup() ? cmd->actionGroup()->objectName() : QString(),
                     text(row.toggleGroup));
            // A default QKeyCombination means no shortcut and maps to an empty QKeySequence.
            QCOMPARE(cmd->shortcut(), row.shortcut == QKeyCombination()
                                          ? QKeySequence()
                                          : QKeySequence(row.shortcut));
            // Rows without a tab are not expected on the ribbon.
            if (row.tab) {
                onRibbon << QStringLiteral("%1 > %2 > %3 (%4)")
                                .arg(text(row.tab), text(row.group), name, formName(row.form));
            }
            if (row.menu == MenuPlace::LargeItem)
                inMenu << name;
            if (row.menu == MenuPlace::FooterButton)
                atFooter << name;
            // A negative position keeps the row out of the popup. QMap sorts by key, so values()
            // comes back in popup order whatever the row order: positions 2, 0, 1 give the names
            // for 0, 1, 2.
            if (row.popupPosition >= 0)
                inPopup.insert(row.popupPosition, name);
        }
        // Whole ordered lists are compared, so an extra, missing or misplaced button fails.
        QCOMPARE(liveRibbon(*ribbon), onRibbon);
        QCOMPARE(objectNames(ribbon->applicationMenu()->largeItems()), inMenu);
        QCOMPARE(objectNames(ribbon->applicationMenu()->footerButtons()), atFooter);
        QCOMPARE(objectNames(Main_Form->dxRibbonPopupMenu1->actions()), inPopup.values());
    }

    // Where each command of the ribbon stands and how it shrinks, as the window is designed:
    // its form at full width, once large buttons have gone small, and once buttons have lost
    // their captions.
    void placeAndShrink_data()
    {
        // The row's name is the command's; its place is "tab > group".
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("position");
        // Each list gives the form at levels 0, 1, 2 in order. large shrinks to small and then
        // loses its caption, fixedSmall stays small, and small starts small and then loses its
        // caption.
        QTest::addColumn<QStringList>("forms");
        const QStringList large{"large", "small", "picture"};
        const QStringList fixedSmall{"small", "small", "small"};
        const QStringList small{"small", "small", "picture"};
        QTest::newRow("dxBarButtonFind") << "Home > Editing" << 0 << large;
        QTest::newRow("dxBarButtonReplace") << "Home > Editing" << 1 << large;
        // This group's caption is empty: section(" > ", 1) yields "", which is index 1 of Home's
        // groupOrder entry.
        QTest::newRow("dxBarLargeButton1") << "Home > " << 0 << large;
        QTest::newRow("dxBarLargeButton5") << "Home > Utilitare" << 0 << large;
        QTest::newRow("dxBarLargeButton4") << "Home > Utilitare" << 1 << large;
        QTest::newRow("dxBarLargeButton3") << "Home > Utilitare" << 2 << large;
        QTest::newRow("dxBarLargeButtonBlueScheme") << "Appearance > Color Scheme" << 0 << large;
        QTest::newRow("dxBarLargeButtonBlackScheme") << "Appearance > Color Scheme" << 1 << large;
        QTest::newRow("dxBarLargeButtonSilverScheme") << "Appearance > Color Scheme" << 2 << large;
        QTest::newRow("dxBarLargeButton6") << "Appearance > Ribbon Options" << 0 << large;
        QTest::newRow("dxBarLargeButton7") << "Appearance > Ribbon Options" << 1 << large;
        QTest::newRow("dxBarLargeButton10") << "Appearance > Quick Access Toolbar" << 0 << large;
        QTest::newRow("dxBarLargeButton8")
            << "Appearance > Quick Access Toolbar" << 1 << fixedSmall;
        QTest::newRow("dxBarLargeButton9")
            << "Appearance > Quick Access Toolbar" << 2 << fixedSmall;
        QTest::newRow("dxBarButton1") << "Help > Help" << 0 << large;
        QTest::newRow("dxBarButton5") << "Help > Links" << 0 << large;
        QTest::newRow("dxBarButton4") << "Help > Links" << 1 << large;
        QTest::newRow("dxBarButton6") << "Help > Links" << 2 << small;
        QTest::newRow("dxBarButton2") << "Help > Links" << 3 << small;
        QTest::newRow("dxBarLargeButton2") << "Help > Links" << 4 << small;
        QTest::newRow("dxBarButton16") << "Help > Link-uri utile" << 0 << fixedSmall;
        QTest::newRow("dxBarButton11") << "Help > Link-uri utile" << 1 << fixedSmall;
        QTest::newRow("dxBarButton12") << "Help > Link-uri utile" << 2 << fixedSmall;
    }
    void placeAndShrink()
    {
        // The command's object name is the row's data tag.
        const QString command = QString::fromLatin1(QTest::currentDataTag());
        QFETCH(QString, place);
        // Section 0 is the tab; section 1 onward is the group, so an empty group comes out as "".
        const QString tab = place.section(QStringLiteral(" > "), 0, 0);
        const QString group = place.section(QStringLiteral(" > "), 1);
        QFETCH(int, position);
        QFETCH(QStringList, forms);
        MainFixture f;
        f.start();
        // An unknown tab or group gives indexOf -1, which no live index matches, so a typo in the
        // data fails instead of passing.
        const QStringList tabOrder{"Home", "Appearance", "Help"};
        const QMap<QString, QStringList> groupOrder{
            {"Home", {"Editing", "", "Utilitare"}},
            {"Appearance", {"Color Scheme", "Ribbon Options", "Quick Access Toolbar"}},
            {"Help", {"Help", "Links", "Link-uri utile"}},
        };
        auto* cmd = Main_Form->findChild<RibbonCommand*>(command);
        QVERIFY(cmd);
        // buttonFor returns a widget; the cast fails if it is not a RibbonButton.
        auto* button = qobject_cast<RibbonButton*>(Main_Form->ribbon()->buttonFor(cmd));
        QVERIFY(button);
        // The button's parent must be its group and the group's parent its tab, which is the chain
        // the index checks below rely on.
        auto* liveGroup = qobject_cast<RibbonGroup*>(button->parentWidget());
        QVERIFY(liveGroup);
        auto* liveTab = qobject_cast<RibbonTab*>(liveGroup->parentWidget());
        QVERIFY(liveTab);
        QCOMPARE(Main_Form->ribbon()->tabs().indexOf(liveTab), tabOrder.indexOf(tab));
        QCOMPARE(liveTab->caption(), tab);
        QCOMPARE(liveTab->groups().indexOf(liveGroup), groupOrder[tab].indexOf(group));
        QCOMPARE(liveGroup->caption(), group);
        QCOMPARE(liveGroup->buttons().indexOf(button), position);
        QStringList liveForms;
        // Steps the group through every level and records the button's form at each; the group is
        // left at its last level.
        for (int level = 0; level < RibbonGroup::LevelCount; ++level) {
            liveGroup->setLevel(level);
            liveForms << formName(button->buttonStyle());
        }
        QCOMPARE(liveForms, forms);
    }
};

// Runs the slots in TestMainCommands as a standalone test program.
QTEST_MAIN(TestMainCommands)
#include "tst_maincommands.moc"
