#include "SampleRibbon.h"

#include "RibbonButton.h"
#include "RibbonKeyTipBadge.h"
#include "RibbonKeyTips.h"
#include "RibbonTabBar.h"
#include "RibbonText.h"

#include <QMenu>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cmath>

Q_DECLARE_METATYPE(QuickAccessToolbarPosition)

namespace {

// A shown sample window, its commands, and a count of every command's handler runs.
struct Fixture
{
    SampleRibbon::Window window;
    SampleRibbon::Commands commands;
    QHash<QAction*, int> runs;

    explicit Fixture(bool nonClient = false)
    {
        commands = SampleRibbon::build(window.ribbon);
        const QList<RibbonCommand*> all = window.ribbon->findChildren<RibbonCommand*>();
        for (RibbonCommand* c : all)
            QObject::connect(c, &QAction::triggered, c, [this, c] { ++runs[c]; });
        window.content->setFocusPolicy(Qt::StrongFocus);
        window.ribbon->setSupportNonClientDrawing(nonClient);
        window.host.show();
        window.host.activateWindow();
        window.content->setFocus();
    }

    Ribbon* ribbon() const { return window.ribbon; }
    RibbonButton* button(RibbonCommand* c) const
    {
        return qobject_cast<RibbonButton*>(window.ribbon->buttonFor(c));
    }
    QStringList badgeTexts() const
    {
        QStringList texts;
        for (const auto* badge : window.host.findChildren<RibbonKeyTipBadge*>()) {
            if (badge->isVisible())
                texts << badge->text();
        }
        texts.sort();
        return texts;
    }
};

QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* a : menu->actions()) {
        if (!a->isSeparator())
            texts << a->text();
    }
    return texts;
}

QAction* actionNamed(const QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

void typeKeyTip(QWidget* target, const QString& tip)
{
    for (const QChar c : tip) {
        const int key =
            c.isDigit() ? Qt::Key_0 + (c.unicode() - u'0') : Qt::Key_A + (c.unicode() - u'A');
        QTest::keyClick(target, Qt::Key(key));
    }
}

QString forms(const RibbonTab* tab)
{
    QStringList groups;
    for (const RibbonGroup* group : tab->groups()) {
        QString s;
        for (const RibbonButton* b : group->buttons()) {
            switch (b->buttonStyle()) {
            case RibbonButtonStyle::Large:
                s += u'L';
                break;
            case RibbonButtonStyle::Small:
                s += u'S';
                break;
            case RibbonButtonStyle::IconOnly:
                s += u'I';
                break;
            }
        }
        groups << s;
    }
    return groups.join(u'|');
}

const QString AddToToolbar = QStringLiteral("&Add to Quick Access Toolbar");
const QString RemoveFromToolbar = QStringLiteral("&Remove from Quick Access Toolbar");
const QString ShowBelow = QStringLiteral("&Show Quick Access Toolbar Below the Ribbon");
const QString ShowAbove = QStringLiteral("&Show Quick Access Toolbar Above the Ribbon");
const QString Minimize = QStringLiteral("Mi&nimize the Ribbon");

} // namespace

class TestRibbon : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void captionsNeverShowTheMarker_data();
    void captionsNeverShowTheMarker();

    void radioGroupKeepsExactlyOneDown_data();
    void radioGroupKeepsExactlyOneDown();
    void toggleFlipsOnEveryClick();
    void setCheckedRunsNoHandlerButTriggerDoes();
    void disabledCommandCannotBeClicked();

    void shrinksRightToLeftAndRestores_data();
    void shrinksRightToLeftAndRestores();

    void contextMenuItemsFollowState_data();
    void contextMenuItemsFollowState();
    void contextMenuMovesToolbar_data();
    void contextMenuMovesToolbar();
    void rightClickOpensContextMenu();
    void rightClickEverywhereOpensTheRibbonsMenu_data();
    void rightClickEverywhereOpensTheRibbonsMenu();
    void minimizedRibbonShowsTabInPopup();
    void doubleClickOnTabMinimizesAndRestores();
    void quickAccessToolbarAddAndRemove();
    void highlightEndsWhenTheContextMenuCloses_data();
    void highlightEndsWhenTheContextMenuCloses();

    void keyTipsOpenTabThenTriggerCommand_data();
    void keyTipsOpenTabThenTriggerCommand();
    void keyTipsHideOnEscapeAndClick();
    void escapeStepsBackOneLevel_data();
    void escapeStepsBackOneLevel();
    void keyTipsLeaveCaptionsReadable_data();
    void keyTipsLeaveCaptionsReadable();
    void altLetterShortcutStillWorks_data();
    void altLetterShortcutStillWorks();
    void assignedKeyTipsAreUnique_data();
    void assignedKeyTipsAreUnique();
    void shownKeyTipsAreUnique();

    void screenTipText_data();
    void screenTipText();
    void helpButtonShowsTipAndSignals();

    void nonClientDrawingSwapsTheFrame();
    void captionCloseButtonClosesWindow();

    void applicationMenuTriggersAndCloses_data();
    void applicationMenuTriggersAndCloses();
    void applicationMenuAnswersArrowsTabAndEnter_data();
    void applicationMenuAnswersArrowsTabAndEnter();

    void everyPartRepaintsInNewScheme_data();
    void everyPartRepaintsInNewScheme();
    void paletteTextReadsOnItsGround_data();
    void paletteTextReadsOnItsGround();
};

void TestRibbon::cleanup()
{
    QToolTip::hideText();
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

void TestRibbon::captionsNeverShowTheMarker_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QChar>("marked");

    QTest::newRow("marked letter") << "E&xit"
                                   << "Exit" << QChar(u'x');
    QTest::newRow("marked first letter") << "&Blue"
                                         << "Blue" << QChar(u'B');
    QTest::newRow("doubled ampersand") << "News && notes"
                                       << "News & notes" << QChar();
    QTest::newRow("both") << "&Save && close"
                          << "Save & close" << QChar(u'S');
    QTest::newRow("trailing ampersand") << "Tom&"
                                        << "Tom&" << QChar();
    QTest::newRow("none") << "Open"
                          << "Open" << QChar();
    QTest::newRow("dash where the lines balance best")
        << "Alpha Beta Gamma - Delta Epsilon"
        << "Alpha Beta Gamma - Delta Epsilon" << QChar();
}

void TestRibbon::captionsNeverShowTheMarker()
{
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(QChar, marked);

    QCOMPARE(RibbonText::plain(caption), shown);
    QCOMPARE(RibbonText::mnemonic(caption), marked);

    // A large button wraps onto at most two lines and loses no word doing so.
    const QStringList lines = RibbonText::largeButtonLines(caption, QFontMetrics(QFont()));
    QVERIFY(lines.size() == 1 || lines.size() == 2);
    QCOMPARE(RibbonText::plain(lines.join(u' ')), shown);
    QVERIFY(!lines.constLast().startsWith(u'-'));

    Ribbon ribbon;
    auto* c = new RibbonCommand(caption, &ribbon);
    ribbon.addTab(QStringLiteral("Tab"), QString())->addGroup(QString())->addLargeButton(c);
    QCOMPARE(ribbon.buttonFor(c)->text(), shown);
}

void TestRibbon::radioGroupKeepsExactlyOneDown_data()
{
    QTest::addColumn<QList<int>>("clicks"); // 0 Blue, 1 Black, 2 Silver
    QTest::addColumn<int>("down");

    QTest::newRow("an up button goes down") << QList<int>{1} << 1;
    QTest::newRow("the down button stays down") << QList<int>{0} << 0;
    QTest::newRow("clicked twice stays down") << QList<int>{2, 2} << 2;
    QTest::newRow("round trip") << QList<int>{1, 2, 0} << 0;
}

void TestRibbon::radioGroupKeepsExactlyOneDown()
{
    QFETCH(QList<int>, clicks);
    QFETCH(int, down);

    Fixture f;
    f.ribbon()->setCurrentTab(1);
    const QList<RibbonCommand*> schemes{f.commands.blue, f.commands.black, f.commands.silver};
    for (const int i : clicks) {
        QTest::mouseClick(f.button(schemes.at(i)), Qt::LeftButton);
        const auto checked = std::count_if(schemes.begin(), schemes.end(),
                                           [](const RibbonCommand* c) { return c->isChecked(); });
        QCOMPARE(checked, 1);
    }
    QVERIFY(schemes.at(down)->isChecked());
    // Every click runs its handler, a click on the button already down included.
    int runs = 0;
    for (RibbonCommand* c : schemes)
        runs += f.runs.value(c);
    QCOMPARE(runs, int(clicks.size()));
}

void TestRibbon::toggleFlipsOnEveryClick()
{
    Fixture f;
    f.ribbon()->setCurrentTab(1);
    RibbonCommand* frame = f.commands.frame;
    QSignalSpy triggered(frame, &QAction::triggered);
    QVERIFY(frame->isChecked());

    QTest::mouseClick(f.button(frame), Qt::LeftButton);
    QVERIFY(!frame->isChecked());
    QTest::mouseClick(f.button(frame), Qt::LeftButton);
    QVERIFY(frame->isChecked());

    QCOMPARE(triggered.count(), 2);
    QCOMPARE(triggered.at(0).at(0).toBool(), false);
    QCOMPARE(triggered.at(1).at(0).toBool(), true);
}

void TestRibbon::setCheckedRunsNoHandlerButTriggerDoes()
{
    Fixture f;
    const auto& c = f.commands;

    c.black->setChecked(true);
    QVERIFY(c.black->isChecked());
    QVERIFY(!c.blue->isChecked());
    QCOMPARE(f.runs.value(c.black), 0);

    c.silver->trigger();
    QVERIFY(c.silver->isChecked());
    QVERIFY(!c.black->isChecked());
    QCOMPARE(f.runs.value(c.silver), 1);
}

void TestRibbon::disabledCommandCannotBeClicked()
{
    Fixture f;
    RibbonCommand* add = f.commands.add;
    RibbonButton* button = f.button(add);

    add->setEnabled(false);
    QVERIFY(!button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    add->trigger();
    QCOMPARE(f.runs.value(add), 0);

    add->setEnabled(true);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f.runs.value(add), 1);
}

void TestRibbon::shrinksRightToLeftAndRestores_data()
{
    // The tab: "a" large to small then picture only, "b" large never | "c" large to small,
    // "d" small to picture only, "e" small never | "f" large to picture only, "g" and "h"
    // large to small then picture only. How much room is missing decides how far it shrinks.
    QTest::addColumn<QString>("room");
    QTest::addColumn<QString>("expected");

    QTest::newRow("everything fits") << "full"
                                     << "LL|LSS|LLL";
    QTest::newRow("one pixel short: the last group shrinks") << "short by one"
                                                             << "LL|LSS|LSS";
    QTest::newRow("more than the last group gives: the middle one too") << "short beyond last"
                                                                        << "LL|SSS|LSS";
    // "a" alone turned small would be wider, so the first group skips that step.
    QTest::newRow("first round not enough: the last group goes on to pictures")
        << "short after first round"
        << "LL|SSS|III";
    QTest::newRow("far too narrow: each group as far as it helps") << "narrow"
                                                                   << "IL|SIS|III";
}

void TestRibbon::shrinksRightToLeftAndRestores()
{
    QFETCH(QString, room);
    QFETCH(QString, expected);

    SampleRibbon::Window window;
    Ribbon* ribbon = window.ribbon;
    RibbonTab* tab = ribbon->addTab(QStringLiteral("Tab"), QStringLiteral("T"));
    auto add = [ribbon](RibbonGroup* group, const char* name, bool large, RibbonShrink shrink) {
        // "d" has the longest caption of its column, so losing it narrows the column.
        const int letters = qstrcmp(name, "d") == 0 ? 8 : 3;
        auto* c = SampleRibbon::command(ribbon, QString::fromLatin1(name).repeated(letters),
                                        Qt::darkCyan, QString::fromLatin1(name));
        if (large)
            group->addLargeButton(c, shrink);
        else
            group->addSmallButton(c, shrink);
    };
    RibbonGroup* first = tab->addGroup(QStringLiteral("One"));
    add(first, "a", true, RibbonShrink::ToSmallThenIconOnly);
    add(first, "b", true, RibbonShrink::Never);
    RibbonGroup* second = tab->addGroup(QStringLiteral("Two"));
    add(second, "c", true, RibbonShrink::ToSmall);
    add(second, "d", false, RibbonShrink::ToIconOnly);
    add(second, "e", false, RibbonShrink::Never);
    RibbonGroup* third = tab->addGroup(QStringLiteral("Three"));
    add(third, "f", true, RibbonShrink::ToIconOnly);
    add(third, "g", true, RibbonShrink::ToSmallThenIconOnly);
    add(third, "h", true, RibbonShrink::ToSmallThenIconOnly);
    window.host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.host));

    const int full = tab->fullWidth();
    const int lastGives = third->widthAtLevel(0) - third->widthAtLevel(1);
    const int middleGives = second->widthAtLevel(0) - second->widthAtLevel(1);
    QVERIFY(lastGives > 0);
    QVERIFY(middleGives > 0);
    int width = 100;
    if (room == QLatin1String("full"))
        width = full;
    else if (room == QLatin1String("short by one"))
        width = full - 1;
    else if (room == QLatin1String("short beyond last"))
        width = full - lastGives - 1;
    else if (room == QLatin1String("short after first round"))
        width = full - lastGives - middleGives - 1;

    window.host.resize(width, window.host.height());
    QCOMPARE(ribbon->width(), width);
    QCOMPARE(forms(tab), expected);

    window.host.resize(full + 50, window.host.height());
    QCOMPARE(forms(tab), QStringLiteral("LL|LSS|LLL"));
}

void TestRibbon::contextMenuItemsFollowState_data()
{
    QTest::addColumn<bool>("forCommand");
    QTest::addColumn<bool>("inToolbar");
    QTest::addColumn<QuickAccessToolbarPosition>("position");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("command not on the toolbar, toolbar above")
        << true << false << QuickAccessToolbarPosition::AboveRibbon << false
        << QStringList{AddToToolbar, ShowBelow, Minimize};
    QTest::newRow("command on the toolbar, toolbar below, minimised")
        << true << true << QuickAccessToolbarPosition::BelowRibbon << true
        << QStringList{RemoveFromToolbar, ShowAbove, Minimize};
    QTest::newRow("no command") << false << false << QuickAccessToolbarPosition::AboveRibbon
                                << false << QStringList{ShowBelow, Minimize};
}

void TestRibbon::contextMenuItemsFollowState()
{
    QFETCH(bool, forCommand);
    QFETCH(bool, inToolbar);
    QFETCH(QuickAccessToolbarPosition, position);
    QFETCH(bool, minimized);
    QFETCH(QStringList, items);

    Fixture f;
    if (inToolbar)
        f.ribbon()->addToQuickAccessToolbar(f.commands.add);
    f.ribbon()->setQuickAccessToolbarPosition(position);
    f.ribbon()->setMinimized(minimized);

    const QMenu* menu = f.ribbon()->contextMenuFor(forCommand ? f.commands.add : nullptr);
    QCOMPARE(actionTexts(menu), items);
    const QAction* minimize = actionNamed(menu, Minimize);
    QVERIFY(minimize->isCheckable());
    QCOMPARE(minimize->isChecked(), minimized);
}

void TestRibbon::contextMenuMovesToolbar_data()
{
    QTest::addColumn<bool>("nonClient");
    QTest::newRow("ribbon draws the caption") << true;
    QTest::newRow("system caption") << false;
}

void TestRibbon::contextMenuMovesToolbar()
{
    QFETCH(bool, nonClient);

    Fixture f(nonClient);
    Ribbon* ribbon = f.ribbon();
    ribbon->addToQuickAccessToolbar(f.commands.about);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    const int heightAbove = ribbon->height();
    QSignalSpy resized(ribbon, &Ribbon::resized);
    QSignalSpy moved(ribbon, &Ribbon::quickAccessToolbarPositionChanged);

    actionNamed(ribbon->contextMenuFor(f.commands.add), ShowBelow)->trigger();
    QCOMPARE(ribbon->quickAccessToolbarPosition(), QuickAccessToolbarPosition::BelowRibbon);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).value<QuickAccessToolbarPosition>(),
             QuickAccessToolbarPosition::BelowRibbon);
    QVERIFY(resized.count() >= 1);
    QVERIFY(ribbon->height() != heightAbove);
    // The toolbar now sits under the groups, and the window's content moved with the ribbon.
    const QAbstractButton* onToolbar = ribbon->quickAccessToolbarButtonFor(f.commands.about);
    const QAbstractButton* onTab = ribbon->buttonFor(f.commands.add);
    QVERIFY(onToolbar->mapTo(ribbon, QPoint()).y() >
            onTab->mapTo(ribbon, QPoint(0, onTab->height())).y());
    QTRY_COMPARE(f.window.content->y(), ribbon->height());

    const int resizesBefore = int(resized.count());
    actionNamed(ribbon->contextMenuFor(nullptr), ShowAbove)->trigger();
    QCOMPARE(ribbon->quickAccessToolbarPosition(), QuickAccessToolbarPosition::AboveRibbon);
    QCOMPARE(moved.count(), 2);
    QVERIFY(resized.count() > resizesBefore);
    QCOMPARE(ribbon->height(), heightAbove);
}

void TestRibbon::rightClickOpensContextMenu()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    RibbonButton* button = f.button(f.commands.remove);
    const QPoint pos = button->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, button->mapToGlobal(pos));
    QApplication::sendEvent(button, &event);

    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QCOMPARE(actionTexts(menu).value(0), AddToToolbar);
}

// The buttons and the toolbar hand their right-clicks to the ribbon, wherever they stand: on
// a tab, on the toolbar, or lent to the pop-up of a minimised ribbon.
void TestRibbon::rightClickEverywhereOpensTheRibbonsMenu_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("firstItem");
    QTest::newRow("button on a tab") << "tab" << AddToToolbar;
    QTest::newRow("button on the toolbar") << "toolbar button" << RemoveFromToolbar;
    QTest::newRow("toolbar itself") << "toolbar" << ShowBelow;
    QTest::newRow("button in the minimised ribbon's pop-up") << "pop-up" << AddToToolbar;
}

void TestRibbon::rightClickEverywhereOpensTheRibbonsMenu()
{
    QFETCH(QString, place);
    QFETCH(QString, firstItem);
    Fixture f;
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    ribbon->addToQuickAccessToolbar(f.commands.about);
    QWidget* target = f.button(f.commands.remove);
    if (place == u"toolbar button") {
        target = ribbon->quickAccessToolbarButtonFor(f.commands.about);
    } else if (place == u"toolbar") {
        target = ribbon->findChild<QWidget*>(QStringLiteral("ribbonQuickAccessToolbar"));
    } else if (place == u"pop-up") {
        ribbon->setMinimized(true);
        auto* tabBar = ribbon->findChild<RibbonTabBar*>(QStringLiteral("ribbonTabBar"));
        QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(0).center());
        QTRY_VERIFY(target->isVisible());
        QVERIFY(target->window() != &f.window.host);
    }
    QVERIFY(target);
    QTRY_VERIFY(target->isVisible());
    const QPoint pos(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);

    auto* menu = ribbon->findChild<QMenu*>(QStringLiteral("ribbonContextMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(actionTexts(menu).value(0), firstItem);
    menu->close();
}

void TestRibbon::minimizedRibbonShowsTabInPopup()
{
    Fixture f;
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    const int fullHeight = ribbon->height();
    QSignalSpy resized(ribbon, &Ribbon::resized);

    actionNamed(ribbon->contextMenuFor(nullptr), Minimize)->trigger();
    QVERIFY(ribbon->isMinimized());
    QVERIFY(ribbon->height() < fullHeight);
    QVERIFY(resized.count() >= 1);
    RibbonButton* about = f.button(f.commands.about);
    QVERIFY(!about->isVisible());

    // A click on a tab lends its groups to a pop-up; a button there runs and closes it.
    auto* tabBar = ribbon->findChild<RibbonTabBar*>(QStringLiteral("ribbonTabBar"));
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(2).center());
    QCOMPARE(ribbon->currentTab(), 2);
    QTRY_VERIFY(about->isVisible());
    QVERIFY(about->window() != &f.window.host);
    QTest::mouseClick(about, Qt::LeftButton);
    QCOMPARE(f.runs.value(f.commands.about), 1);
    QTRY_VERIFY(!about->isVisible());
    QCOMPARE(about->window(), &f.window.host);

    QMenu* menu = ribbon->contextMenuFor(nullptr);
    QVERIFY(actionNamed(menu, Minimize)->isChecked());
    actionNamed(menu, Minimize)->trigger();
    QVERIFY(!ribbon->isMinimized());
    QCOMPARE(ribbon->height(), fullHeight);
    QVERIFY(about->isVisible());
}

void TestRibbon::doubleClickOnTabMinimizesAndRestores()
{
    Fixture f;
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    const int fullHeight = ribbon->height();
    auto* tabBar = ribbon->findChild<RibbonTabBar*>(QStringLiteral("ribbonTabBar"));
    auto* popup = ribbon->findChild<QWidget*>(QStringLiteral("ribbonPanelPopup"));
    QWindow* window = f.window.host.windowHandle();
    const QPoint onHelp = tabBar->mapTo(&f.window.host, tabBar->tabRect(2).center());

    // Through the window, as the platform delivers it: press, release, press, double click.
    QTest::mouseDClick(window, Qt::LeftButton, {}, onHelp);
    QTRY_VERIFY(ribbon->isMinimized());
    QCOMPARE(ribbon->currentTab(), 2);
    QVERIFY(ribbon->height() < fullHeight);

    // The first click of the second double click opens the pop-up, which takes the second.
    QTest::mouseDClick(window, Qt::LeftButton, {}, onHelp);
    QTRY_VERIFY(!ribbon->isMinimized());
    QCOMPARE(ribbon->height(), fullHeight);
    QVERIFY(!popup->isVisible());
    QTRY_VERIFY(f.button(f.commands.about)->isVisible());

    // And round again.
    QTest::mouseDClick(window, Qt::LeftButton, {}, onHelp);
    QTRY_VERIFY(ribbon->isMinimized());
    QTest::mouseDClick(window, Qt::LeftButton, {}, onHelp);
    QTRY_VERIFY(!ribbon->isMinimized());
    QCOMPARE(f.runs.value(f.commands.about), 0);
}

void TestRibbon::quickAccessToolbarAddAndRemove()
{
    Fixture f;
    Ribbon* ribbon = f.ribbon();
    RibbonCommand* add = f.commands.add;
    QVERIFY(ribbon->quickAccessToolbarCommands().isEmpty());

    actionNamed(ribbon->contextMenuFor(add), AddToToolbar)->trigger();
    ribbon->addToQuickAccessToolbar(add); // a second time changes nothing
    QCOMPARE(ribbon->quickAccessToolbarCommands(), QList<RibbonCommand*>{add});
    auto* onToolbar = qobject_cast<RibbonButton*>(ribbon->quickAccessToolbarButtonFor(add));
    QVERIFY(onToolbar);
    QCOMPARE(onToolbar->buttonStyle(), RibbonButtonStyle::IconOnly);
    QTRY_VERIFY(onToolbar->isVisible());
    QTest::mouseClick(onToolbar, Qt::LeftButton);
    QCOMPARE(f.runs.value(add), 1);

    ribbon->addToQuickAccessToolbar(f.commands.about);
    actionNamed(ribbon->contextMenuFor(add), RemoveFromToolbar)->trigger();
    QCOMPARE(ribbon->quickAccessToolbarCommands(), QList<RibbonCommand*>{f.commands.about});
    QVERIFY(!ribbon->quickAccessToolbarButtonFor(add));
    // The command's own button on the tab stays.
    QVERIFY(ribbon->buttonFor(add));

    ribbon->removeFromQuickAccessToolbar(f.commands.about);
    QVERIFY(ribbon->quickAccessToolbarCommands().isEmpty());
}

void TestRibbon::highlightEndsWhenTheContextMenuCloses_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("added to the toolbar") << AddToToolbar;
    QTest::newRow("toolbar moved below") << ShowBelow;
}

void TestRibbon::highlightEndsWhenTheContextMenuCloses()
{
    QFETCH(QString, entry);
    Fixture f;
    Ribbon* ribbon = f.ribbon();
    QWidget* host = &f.window.host;
    QVERIFY(QTest::qWaitForWindowExposed(host));
    RibbonButton* button = f.button(f.commands.remove);
    const QPoint centre = button->rect().center();
    const QImage plain = button->grab().toImage();

    // The pointer rests on the button, which lights up.
    QCursor::setPos(button->mapToGlobal(centre));
    QTest::mouseMove(host->windowHandle(), button->mapTo(host, centre));
    QTRY_VERIFY(button->underMouse());
    QVERIFY(button->grab().toImage() != plain);

    // A right-click opens the menu; the pointer goes on to the entry and chooses it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &click);
    auto* menu = ribbon->findChild<QMenu*>(QStringLiteral("ribbonContextMenu"));
    QTRY_VERIFY(menu && menu->isVisible());
    QAction* action = actionNamed(menu, entry);
    const QPoint onEntry = menu->actionGeometry(action).center();
    QCursor::setPos(menu->mapToGlobal(onEntry));
    // Under X11 the menu's pointer grab keeps the button from hearing that the pointer left;
    // the offscreen platform tells it, so put back what X11 leaves.
    button->setAttribute(Qt::WA_UnderMouse, true);
    QTest::mouseClick(menu, Qt::LeftButton, {}, onEntry);
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(ribbon->quickAccessToolbarCommands().contains(f.commands.remove) ||
            ribbon->quickAccessToolbarPosition() == QuickAccessToolbarPosition::BelowRibbon);

    // The button is no longer under the pointer and shows so.
    QTRY_VERIFY(!button->underMouse());
    QTRY_COMPARE(button->grab().toImage(), plain);
}

void TestRibbon::keyTipsOpenTabThenTriggerCommand_data()
{
    QTest::addColumn<QString>("tabTip");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("command");

    QTest::newRow("fixed tip FD on Home") << "H" << 0 << "add";
    QTest::newRow("assigned tip on Appearance") << "A" << 1 << "black";
    QTest::newRow("assigned tip on Help") << "E" << 2 << "forum";
}

void TestRibbon::keyTipsOpenTabThenTriggerCommand()
{
    QFETCH(QString, tabTip);
    QFETCH(int, tab);
    QFETCH(QString, command);

    Fixture f(true);
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowActive(&f.window.host));
    ribbon->addToQuickAccessToolbar(f.commands.about);
    auto* target = ribbon->findChild<RibbonCommand*>(command);

    QTest::keyClick(f.window.content, Qt::Key_Alt);
    QVERIFY(ribbon->keyTipsShown());
    // The tabs' own tips, the application button's, and the toolbar's numbers.
    QCOMPARE(f.badgeTexts(), (QStringList{"1", "A", "E", "F", "H"}));

    typeKeyTip(f.window.content, tabTip);
    QCOMPARE(ribbon->currentTab(), tab);
    QVERIFY(ribbon->keyTipsShown());
    const QString tip = ribbon->keyTipOf(target);
    QVERIFY(!tip.isEmpty());
    QVERIFY(f.badgeTexts().contains(tip));
    if (command == QLatin1String("add"))
        QCOMPARE(tip, QStringLiteral("FD"));

    typeKeyTip(f.window.content, tip);
    QCOMPARE(f.runs.value(target), 1);
    QVERIFY(!ribbon->keyTipsShown());
    QVERIFY(f.badgeTexts().isEmpty());
}

void TestRibbon::keyTipsHideOnEscapeAndClick()
{
    Fixture f;
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowActive(&f.window.host));

    QTest::keyClick(f.window.content, Qt::Key_Alt);
    QVERIFY(ribbon->keyTipsShown());
    QTest::keyClick(f.window.content, Qt::Key_Escape);
    QVERIFY(!ribbon->keyTipsShown());
    QVERIFY(f.badgeTexts().isEmpty());

    QTest::keyClick(f.window.content, Qt::Key_Alt);
    QTest::keyClick(f.window.content, Qt::Key_H);
    QVERIFY(f.badgeTexts().contains(QStringLiteral("FD")));
    // A key that is no tip's beginning is ignored; the tips stay.
    QTest::keyClick(f.window.content, Qt::Key_Q);
    QVERIFY(ribbon->keyTipsShown());
    QTest::mouseClick(f.window.content, Qt::LeftButton);
    QVERIFY(!ribbon->keyTipsShown());
    QCOMPARE(f.runs.value(f.commands.add), 0);
}

void TestRibbon::escapeStepsBackOneLevel_data()
{
    QTest::addColumn<bool>("minimized");
    QTest::newRow("full ribbon") << false;
    QTest::newRow("minimised: the groups show in the pop-up") << true;
}

void TestRibbon::escapeStepsBackOneLevel()
{
    QFETCH(bool, minimized);
    Fixture f;
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowActive(&f.window.host));
    ribbon->setMinimized(minimized);
    auto* popup = ribbon->findChild<QWidget*>(QStringLiteral("ribbonPanelPopup"));
    const QStringList tabTips{"A", "E", "H"};

    QTest::keyClick(f.window.content, Qt::Key_Alt);
    QCOMPARE(f.badgeTexts(), tabTips);
    QTest::keyClick(f.window.content, Qt::Key_E);
    QCOMPARE(ribbon->currentTab(), 2);
    QVERIFY(!f.badgeTexts().contains(QStringLiteral("H")));
    QCOMPARE(popup->isVisible(), minimized);
    QWidget* keys = minimized ? popup : f.window.content;

    QTest::keyClick(keys, Qt::Key_Escape);
    QVERIFY(ribbon->keyTipsShown());
    QCOMPARE(f.badgeTexts(), tabTips);
    QVERIFY(!popup->isVisible());
    QCOMPARE(ribbon->currentTab(), 2);

    // The tab tips work again after stepping back.
    QTest::keyClick(f.window.content, Qt::Key_H);
    QCOMPARE(ribbon->currentTab(), 0);
    QTest::keyClick(minimized ? popup : f.window.content, Qt::Key_Escape);
    QTest::keyClick(f.window.content, Qt::Key_Escape);
    QVERIFY(!ribbon->keyTipsShown());
    QVERIFY(f.badgeTexts().isEmpty());
    QCOMPARE(f.runs.value(f.commands.about), 0);
}

void TestRibbon::keyTipsLeaveCaptionsReadable_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("width");
    QTest::newRow("Home") << 0 << 711;
    QTest::newRow("Appearance: large and small buttons") << 1 << 711;
    QTest::newRow("Help") << 2 << 711;
    QTest::newRow("Help, shrunk to small buttons and pictures") << 2 << 230;
}

void TestRibbon::keyTipsLeaveCaptionsReadable()
{
    QFETCH(int, tab);
    QFETCH(int, width);
    Fixture f(true);
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowActive(&f.window.host));
    f.window.host.resize(width, f.window.host.height());
    QWidget* window = &f.window.host;
    const auto badges = [window] {
        QHash<QString, QRect> placed;
        for (const auto* badge : window->findChildren<RibbonKeyTipBadge*>()) {
            if (badge->isVisible())
                placed.insert(badge->text(), badge->geometry());
        }
        return placed;
    };

    // The tabs' tips hang under the tab captions.
    QTest::keyClick(f.window.content, Qt::Key_Alt);
    auto* tabBar = ribbon->findChild<RibbonTabBar*>();
    const QHash<QString, QRect> tabBadges = badges();
    for (int i = 0; i < ribbon->tabs().size(); ++i) {
        const QRect tabRect = tabBar->tabRect(i);
        const QRect text =
            QFontMetrics(tabBar->font())
                .boundingRect(tabRect, Qt::AlignCenter, ribbon->tabs().at(i)->caption())
                .translated(tabBar->mapTo(window, QPoint(0, 0)));
        for (auto it = tabBadges.cbegin(); it != tabBadges.cend(); ++it)
            QVERIFY2(!it.value().intersects(text), qPrintable(it.key() + " over a tab caption"));
        if (tabBar->tabAt(tabRect.center()) != i)
            continue; // under the help button: the window is too narrow to show it
        const QRect badge = tabBadges.value(ribbon->tabs().at(i)->keyTip());
        QVERIFY(badge.top() > text.bottom());
        QVERIFY(std::abs(badge.center().x() - text.center().x()) <= 1);
    }

    typeKeyTip(f.window.content, ribbon->tabs().at(tab)->keyTip());
    QCOMPARE(ribbon->currentTab(), tab);
    const QHash<QString, QRect> placed = badges();
    const QList<RibbonButton*> buttons = ribbon->tabs().at(tab)->buttons();
    bool sawSmall = false;
    for (RibbonButton* button : buttons) {
        if (!button->isVisible())
            continue;
        const QRect box(button->mapTo(window, QPoint(0, 0)), button->size());
        const QRect caption = button->captionRect().translated(box.topLeft());
        // No badge over any caption.
        for (auto it = placed.cbegin(); it != placed.cend(); ++it) {
            QVERIFY2(!it.value().intersects(caption),
                     qPrintable(it.key() + " over " + button->text()));
        }
        const QRect badge = placed.value(ribbon->keyTipOf(button->command()));
        QVERIFY2(badge.isValid(), qPrintable(button->text()));
        switch (button->buttonStyle()) {
        case RibbonButtonStyle::Large:
            // Below the caption, centred on the button, still touching it.
            QVERIFY(badge.top() > caption.bottom());
            QVERIFY(badge.top() <= box.bottom());
            QVERIFY(std::abs(badge.center().x() - box.center().x()) <= 1);
            break;
        case RibbonButtonStyle::Small:
            // Beside the caption, on the button's row.
            sawSmall = true;
            QVERIFY(badge.right() < caption.left());
            QVERIFY(badge.top() >= box.top() && badge.bottom() <= box.bottom());
            break;
        case RibbonButtonStyle::IconOnly:
            QVERIFY(box.contains(badge.center()));
            break;
        }
    }
    if (width < 711)
        QCOMPARE(f.button(f.commands.mail)->buttonStyle(), RibbonButtonStyle::IconOnly);
    else
        QCOMPARE(sawSmall, tab != 0);
}

void TestRibbon::altLetterShortcutStillWorks_data()
{
    QTest::addColumn<bool>("tipsShownFirst");
    QTest::newRow("no tips") << false;
    QTest::newRow("while tips show") << true;
}

void TestRibbon::altLetterShortcutStillWorks()
{
    QFETCH(bool, tipsShownFirst);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window.host));
    f.commands.exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    f.window.host.addAction(f.commands.exit);

    if (tipsShownFirst) {
        QTest::keyClick(f.window.content, Qt::Key_Alt);
        QVERIFY(f.ribbon()->keyTipsShown());
    }
    QTest::keyClick(f.window.content, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(f.runs.value(f.commands.exit), 1);
    QVERIFY(!f.ribbon()->keyTipsShown());
}

void TestRibbon::assignedKeyTipsAreUnique_data()
{
    QTest::addColumn<QStringList>("fixed");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("expected"); // empty: any valid result

    QTest::newRow("marked letters first")
        << QStringList{"", ""} << QStringList{"B&lack", "&Blue"} << QStringList{"L", "B"};
    QTest::newRow("first letter when unmarked")
        << QStringList{""} << QStringList{"Open"} << QStringList{"O"};
    QTest::newRow("fixed tips kept, their prefixes avoided")
        << QStringList{"FD", "", ""} << QStringList{"Add", "Format", "Find"}
        << QStringList{"FD", "FO", "FI"};
    QTest::newRow("same caption three times")
        << QStringList{"", "", ""} << QStringList{"Open", "Open", "Open"} << QStringList{};
    QTest::newRow("no typable letter")
        << QStringList{"", ""} << QStringList{"ăîș", "—"} << QStringList{};
    QStringList many, blanks;
    for (int i = 1; i <= 60; ++i) {
        many << QStringLiteral("Item %1").arg(i);
        blanks << QString();
    }
    QTest::newRow("sixty commands") << blanks << many << QStringList{};
}

void TestRibbon::assignedKeyTipsAreUnique()
{
    QFETCH(QStringList, fixed);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, expected);

    const QStringList tips = RibbonKeyTips::assign(fixed, captions);
    QCOMPARE(tips.size(), fixed.size());
    for (qsizetype i = 0; i < tips.size(); ++i) {
        if (!fixed.at(i).isEmpty())
            QCOMPARE(tips.at(i), fixed.at(i));
        QVERIFY2(!tips.at(i).isEmpty(), qPrintable(captions.at(i)));
        for (qsizetype j = 0; j < tips.size(); ++j) {
            if (i != j)
                QVERIFY2(!tips.at(j).startsWith(tips.at(i)),
                         qPrintable(tips.at(i) + " / " + tips.at(j)));
        }
    }
    if (!expected.isEmpty())
        QCOMPARE(tips, expected);
}

void TestRibbon::shownKeyTipsAreUnique()
{
    Fixture f;
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowActive(&f.window.host));
    for (const QString& tabTip : {QStringLiteral("H"), QStringLiteral("A"), QStringLiteral("E")}) {
        ribbon->showKeyTips();
        typeKeyTip(f.window.content, tabTip);
        const QStringList shown = f.badgeTexts();
        const int buttons = int(ribbon->tabs().at(ribbon->currentTab())->buttons().size());
        QCOMPARE(int(shown.size()), buttons);
        for (const QString& tip : shown)
            QCOMPARE(shown.count(tip), 1);
        ribbon->hideKeyTips();
    }
}

void TestRibbon::screenTipText_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("footer");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("inOrder"); // parts that must appear, in this order
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("header and description")
        << "Blue"
        << "Apply Blue Color Scheme"
        << ""
        << "a hint loses" << QStringList{"<b>Blue</b>", "Apply Blue Color Scheme"}
        << QStringList{"<hr", "a hint loses"};
    QTest::newRow("footer under a line")
        << "Help"
        << "Opens the help."
        << "Press F1 for more."
        << "" << QStringList{"<b>Help</b>", "Opens the help.", "<hr", "Press F1 for more."}
        << QStringList{};
    QTest::newRow("markup in the texts is shown as text")
        << "a < b"
        << "x & y"
        << ""
        << "" << QStringList{"a &lt; b", "x &amp; y"} << QStringList{"a < b"};
    QTest::newRow("hint only") << ""
                               << ""
                               << ""
                               << "Remove the entry" << QStringList{"Remove the entry"}
                               << QStringList{"<b>"};
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << "" << QStringList{} << QStringList{};
}

void TestRibbon::screenTipText()
{
    QFETCH(QString, header);
    QFETCH(QString, description);
    QFETCH(QString, footer);
    QFETCH(QString, hint);
    QFETCH(QStringList, inOrder);
    QFETCH(QStringList, absent);

    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    RibbonCommand* open = f.commands.open;
    open->setScreenTip({header, description, footer});
    open->setHint(hint);
    RibbonButton* button = f.button(open);
    const QPoint pos = button->rect().center();
    QHelpEvent hover(QEvent::ToolTip, pos, button->mapToGlobal(pos));
    QApplication::sendEvent(button, &hover);

    if (inOrder.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
        return;
    }
    QTRY_VERIFY(QToolTip::isVisible());
    const QString text = QToolTip::text();
    if (header.isEmpty() && description.isEmpty())
        QCOMPARE(text, hint); // a hint is a plain tool tip
    qsizetype at = 0;
    for (const QString& part : inOrder) {
        const qsizetype found = text.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(part + " in " + text));
        at = found + part.size();
    }
    for (const QString& part : absent)
        QVERIFY2(!text.contains(part), qPrintable(part + " in " + text));
}

void TestRibbon::helpButtonShowsTipAndSignals()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    QAbstractButton* help = f.ribbon()->helpButton();
    QVERIFY(help->isVisible());
    QSignalSpy clicked(f.ribbon(), &Ribbon::helpButtonClicked);

    const QPoint pos = help->rect().center();
    QHelpEvent hover(QEvent::ToolTip, pos, help->mapToGlobal(pos));
    QApplication::sendEvent(help, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(QStringLiteral("<b>Help Button</b>")));

    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
}

void TestRibbon::nonClientDrawingSwapsTheFrame()
{
    const Qt::WindowFlags flags =
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    const Qt::WindowFlags hostFlags = QWidget(nullptr, flags).windowFlags();
    // The ribbon draws the frame from the start.
    SampleRibbon::Window window(flags);
    SampleRibbon::build(window.ribbon);
    QWidget& host = window.host;
    Ribbon* ribbon = window.ribbon;
    QVERIFY(ribbon->supportNonClientDrawing());
    QVERIFY(host.windowFlags().testFlag(Qt::FramelessWindowHint));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QRect geometry = host.geometry();
    const int withCaption = ribbon->height();
    QAbstractButton* appButton = ribbon->applicationButton();
    auto* caption = ribbon->findChild<QWidget*>(QStringLiteral("ribbonCaptionBar"));
    QVERIFY(appButton->isVisible());
    QVERIFY(caption->isVisible());
    QVERIFY(host.findChild<QWidget*>(QStringLiteral("ribbonFrame")));

    ribbon->setSupportNonClientDrawing(false);
    QCOMPARE(host.windowFlags(), hostFlags);
    QVERIFY(host.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(host.geometry(), geometry);
    QVERIFY(ribbon->height() < withCaption);
    QVERIFY(!appButton->isVisible());
    QVERIFY(!caption->isVisible());
    QTRY_VERIFY(!host.findChild<QWidget*>(QStringLiteral("ribbonFrame")));
    QVERIFY(ribbon->isApplicationButtonVisible()); // shown again with the caption strip

    ribbon->setSupportNonClientDrawing(true);
    QVERIFY(host.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(host.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(host.geometry(), geometry);
    QCOMPARE(ribbon->height(), withCaption);
    QVERIFY(appButton->isVisible());

    ribbon->setApplicationButtonVisible(false);
    QVERIFY(!appButton->isVisible());
}

void TestRibbon::captionCloseButtonClosesWindow()
{
    Fixture f(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    auto* close = f.ribbon()->findChild<QAbstractButton*>(QStringLiteral("ribbonCloseButton"));
    QVERIFY(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!f.window.host.isVisible());
}

void TestRibbon::applicationMenuTriggersAndCloses_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key"); // empty: click the entry
    QTest::addColumn<bool>("enabled");

    QTest::newRow("large item, clicked") << "menuShow"
                                         << "" << true;
    QTest::newRow("bottom button, clicked") << "exit"
                                            << "" << true;
    QTest::newRow("bottom button, its marked letter") << "exit"
                                                      << "x" << true;
    QTest::newRow("large item, its first letter") << "menuNew"
                                                  << "n" << true;
    QTest::newRow("disabled item, clicked") << "menuShow"
                                            << "" << false;
}

void TestRibbon::applicationMenuTriggersAndCloses()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(bool, enabled);

    Fixture f(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    auto* target = f.ribbon()->findChild<RibbonCommand*>(command);
    target->setEnabled(enabled);
    RibbonApplicationMenu* menu = f.ribbon()->applicationMenu();
    QCOMPARE(menu->rightPaneHeader(), QStringLiteral("Recent things"));

    QTest::mouseClick(f.ribbon()->applicationButton(), Qt::LeftButton);
    QTRY_VERIFY(menu->isVisible());
    if (key.isEmpty())
        QTest::mouseClick(menu->itemFor(target), Qt::LeftButton);
    else
        QTest::keyClicks(menu, key);

    QCOMPARE(f.runs.value(target), enabled ? 1 : 0);
    QCOMPARE(menu->isVisible(), !enabled);
}

void TestRibbon::applicationMenuAnswersArrowsTabAndEnter_data()
{
    // The entries in keyboard order: "menuNew", "menuShow", "about" (large), then "exit"
    // (bottom).
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<QString>("chosen"); // empty: nothing runs and the menu stays

    QTest::newRow("Down reaches the first entry") << "Down Return"
                                                  << ""
                                                  << "menuNew";
    QTest::newRow("Down twice") << "Down Down Enter"
                                << ""
                                << "menuShow";
    QTest::newRow("Up reaches the last entry") << "Up Return"
                                               << ""
                                               << "exit";
    QTest::newRow("Tab walks on to the bottom button") << "Tab Tab Tab Tab Return"
                                                       << ""
                                                       << "exit";
    QTest::newRow("Down wraps round") << "Down Down Down Down Down Return"
                                      << ""
                                      << "menuNew";
    QTest::newRow("Shift+Tab goes back") << "Down Down Backtab Space"
                                         << ""
                                         << "menuNew";
    QTest::newRow("a disabled entry is passed over") << "Down Return"
                                                     << "menuNew"
                                                     << "menuShow";
    QTest::newRow("Enter with nothing highlighted") << "Return"
                                                    << ""
                                                    << "";
}

void TestRibbon::applicationMenuAnswersArrowsTabAndEnter()
{
    QFETCH(QString, keys);
    QFETCH(QString, disabled);
    QFETCH(QString, chosen);
    static const QHash<QString, Qt::Key> named{
        {"Down", Qt::Key_Down},       {"Up", Qt::Key_Up},         {"Tab", Qt::Key_Tab},
        {"Backtab", Qt::Key_Backtab}, {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter},
        {"Space", Qt::Key_Space}};

    Fixture f(true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    if (!disabled.isEmpty())
        f.ribbon()->findChild<RibbonCommand*>(disabled)->setEnabled(false);
    RibbonApplicationMenu* menu = f.ribbon()->applicationMenu();
    f.ribbon()->showApplicationMenu();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!menu->currentCommand());
    for (const QString& key : keys.split(u' '))
        QTest::keyClick(menu, named.value(key));

    for (const char* name : {"menuNew", "menuShow", "about", "exit"}) {
        auto* command = f.ribbon()->findChild<RibbonCommand*>(QString::fromLatin1(name));
        QCOMPARE(f.runs.value(command), chosen == QLatin1String(name) ? 1 : 0);
    }
    QCOMPARE(menu->isVisible(), chosen.isEmpty());
    menu->hide();
    // The next opening starts with nothing highlighted.
    f.ribbon()->showApplicationMenu();
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!menu->currentCommand());
    menu->hide();
}

// Every part paints from the ribbon's current colours: after a scheme change none of them
// looks as it did.
void TestRibbon::everyPartRepaintsInNewScheme_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("caption bar") << "ribbonCaptionBar";
    QTest::newRow("tab bar") << "ribbonTabBar";
    QTest::newRow("application button") << "ribbonApplicationButton";
    QTest::newRow("group") << "group";
}

void TestRibbon::everyPartRepaintsInNewScheme()
{
    QFETCH(QString, part);
    Fixture f(true);
    Ribbon* ribbon = f.ribbon();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window.host));
    QWidget* widget = part == u"group" ? static_cast<QWidget*>(ribbon->tabs().at(0)->groups().at(0))
                                       : ribbon->findChild<QWidget*>(part);
    QVERIFY(widget);
    QTRY_VERIFY(widget->isVisible());
    const QImage blue = widget->grab().toImage();
    ribbon->setColors(Schemes::black().ribbon);
    QVERIFY(widget->grab().toImage() != blue);
    ribbon->setColors(Schemes::blue().ribbon);
    QCOMPARE(widget->grab().toImage(), blue);
}

void TestRibbon::paletteTextReadsOnItsGround_data()
{
    // Each text colour with every ground the ribbon draws it on: a button's caption sits on
    // the group, and on the hover, down and pressed highlights.
    using Pair = std::pair<QColor RibbonColors::*, QList<QColor RibbonColors::*>>;
    const QList<std::pair<const char*, Pair>> pairs{
        {"caption",
         {&RibbonColors::captionText, {&RibbonColors::captionTop, &RibbonColors::captionBottom}}},
        {"tab",
         {&RibbonColors::tabText,
          {&RibbonColors::tabAreaTop, &RibbonColors::tabAreaBottom, &RibbonColors::tabHoverTop}}},
        {"open tab", {&RibbonColors::buttonText, {&RibbonColors::panelTop}}},
        {"button",
         {&RibbonColors::buttonText,
          {&RibbonColors::groupTop, &RibbonColors::groupBottom, &RibbonColors::panelTop,
           &RibbonColors::panelBottom}}},
        {"highlighted button",
         {&RibbonColors::buttonText,
          {&RibbonColors::hoverTop, &RibbonColors::hoverBottom, &RibbonColors::downTop,
           &RibbonColors::downBottom, &RibbonColors::pressedTop, &RibbonColors::pressedBottom}}},
        {"group caption",
         {&RibbonColors::groupCaptionText,
          {&RibbonColors::groupCaptionTop, &RibbonColors::groupCaptionBottom}}},
        {"application menu entry",
         {&RibbonColors::menuLeftText,
          {&RibbonColors::menuLeft, &RibbonColors::hoverTop, &RibbonColors::hoverBottom,
           &RibbonColors::pressedTop, &RibbonColors::pressedBottom}}},
        {"application menu header", {&RibbonColors::menuHeaderText, {&RibbonColors::menuPane}}},
        {"key tip",
         {&RibbonColors::keyTipText, {&RibbonColors::keyTipTop, &RibbonColors::keyTipBottom}}},
    };
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QList<QColor>>("grounds");
    for (const Scheme& scheme : Schemes::all()) {
        const RibbonColors& colors = scheme.ribbon;
        for (const auto& [what, pair] : pairs) {
            QList<QColor> grounds;
            for (QColor RibbonColors::*ground : pair.second)
                grounds << colors.*ground;
            QTest::addRow("%s %s", qPrintable(scheme.name), what) << colors.*pair.first << grounds;
        }
    }
}

void TestRibbon::paletteTextReadsOnItsGround()
{
    QFETCH(QColor, text);
    QFETCH(QList<QColor>, grounds);
    // Contrast ratio as the web's accessibility guidelines define it; 4.5:1 for normal text.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    for (const QColor& ground : grounds) {
        const double a = luminance(text), b = luminance(ground);
        const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                              .arg(text.name(), ground.name())
                                              .arg(ratio, 0, 'f', 2)));
    }
}

QTEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"
