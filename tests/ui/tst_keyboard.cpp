// The launcher's main job done from the keyboard alone, and the names assistive tools read for
// every command and every control of the dialogs. Keys go to the focused widget, as the
// keyboard's do; nothing here clicks or calls a handler.
#include "MainFixture.h"

#include "catalogue/Link.h"
#include "catalogue/VirtualTable.h"
#include "ui/Scheme.h"
#include "ui/TAboutBox.h"
#include "ui/TAddMod_form.h"
#include "ui/Tdetalii_form.h"
#include "ui/Tveriunenoua_form.h"

#include "Ribbon.h"
#include "RibbonText.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace {

QWidget* focused()
{
    return QApplication::focusWidget();
}

// Presses a key on whatever has the focus; false when nothing has it.
bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = focused();
    if (!target)
        return false;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    return true;
}

bool type(const QString& text)
{
    QWidget* target = focused();
    if (!target)
        return false;
    QTest::keyClicks(target, text);
    return true;
}

QString currentField(QStringView field)
{
    const FieldValue value = Main_Form->VirtualTable1->fieldByName(field);
    return value.isNull() ? QStringLiteral("<none>") : value.toString();
}

QStringList namesInCatalogue()
{
    QStringList names;
    const VirtualTable* table = Main_Form->VirtualTable1;
    for (int row = 0; row < table->recordCount(); ++row)
        names << table->link(row).value(Link::Denumire).value_or(QStringLiteral("<none>"));
    return names;
}

const QByteArray OneLink = "Firma A;8.5;/srv/a;/srv/a/kaldoria.exe;/srv/net/a;\r\n";

// Starts the launcher on the list file, with its main window shown and holding the keyboard.
bool startShown(MainFixture& f, const QByteArray& list)
{
    f.writeFile(QStringLiteral("Setup.dat"), list);
    f.start();
    Main_Form->show();
    return QTest::qWaitFor([] { return QApplication::activeWindow() == Main_Form; });
}

QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString accessibleText(QObject* object, QAccessible::Text text)
{
    QAccessibleInterface* iface = accessible(object);
    return iface ? iface->text(text) : QStringLiteral("<no interface>");
}

enum class Dialog
{
    LinkEditor,
    Details,
    About,
    Upgrade,
    PlainMessage,
    ErrorMessage,
    Confirmation
};

} // namespace

Q_DECLARE_METATYPE(Dialog)

class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walksTheMainJobWithKeysOnly();
    void applicationMenuWindowsFromTheKeyboard();
    void disabledMainWindowTakesNoKeyTips_data();
    void disabledMainWindowTakesNoKeyTips();
    void ribbonCommandsAreNamedAndDescribed();
    void ribbonFrameIsNamed();
    void dialogControlsAreNamed_data();
    void dialogControlsAreNamed();
    void enterAndEscapeInDialogs_data();
    void enterAndEscapeInDialogs();

private:
    // Shows the key tips, opens a tab by its tip and types a command's tip.
    bool runByKeyTips(const QString& tabTip, RibbonCommand* command);
};

bool TestKeyboard::runByKeyTips(const QString& tabTip, RibbonCommand* command)
{
    Ribbon* ribbon = Main_Form->ribbon();
    if (!press(Qt::Key_Alt) || !ribbon->keyTipsShown() || !type(tabTip))
        return false;
    const QString tip = ribbon->keyTipOf(command);
    if (tip.isEmpty()) {
        qWarning("no key tip for %s", qPrintable(command->objectName()));
        return false;
    }
    return type(tip);
}

void TestKeyboard::walksTheMainJobWithKeysOnly()
{
    MainFixture f;
    // The link that is launched at the end has its program in place.
    const QString program = f.folder + QStringLiteral("kaldoria.exe");
    f.writeFile(QStringLiteral("kaldoria.exe"), {});
    QVERIFY(startShown(f, "Firma A;8.5;/srv/a;" + program.toUtf8() +
                              ";/srv/net/a;\r\n"
                              "Firma B;9.1;/srv/b;/srv/b/kaldoria.exe;/srv/net/b;\r\n"));
    QTableView* grid = Main_Form->cxGrid1;
    QCOMPARE(focused(), grid);
    QCOMPARE(currentField(u"Denumire"), QStringLiteral("Firma A"));

    // Move to the second link.
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(currentField(u"Denumire"), QStringLiteral("Firma B"));

    // Add a link: Alt, the Home tab, "FD"; fill the fields top to bottom, Tab on to "Ok".
    QVERIFY(press(Qt::Key_Alt));
    QVERIFY(type(QStringLiteral("H")));
    QVERIFY(type(QStringLiteral("FD")));
    QTRY_COMPARE(QApplication::activeWindow(), AddMod_form);
    QVERIFY(AddMod_form->AddMode);
    QVERIFY(!Main_Form->isEnabled());
    const struct
    {
        QWidget* field;
        const char* text;
    } fields[] = {
        {AddMod_form->spSkinEdit2, "Firma C"},
        {AddMod_form->spSkinEdit1, "9.5"},
        {AddMod_form->spSkinFileEdit1->lineEdit(), "/srv/c/kaldoria.exe"},
        {AddMod_form->spSkinDirectoryEdit1->lineEdit(), "/srv/c"},
        {AddMod_form->spSkinDirectoryEdit2->lineEdit(), "/srv/net/c"},
    };
    for (const auto& field : fields) {
        QCOMPARE(focused(), field.field);
        QVERIFY(type(QString::fromLatin1(field.text)));
        // From a path field, Tab first reaches its "..." button.
        do
            QVERIFY(press(Qt::Key_Tab));
        while (qobject_cast<QAbstractButton*>(focused()) &&
               focused() != AddMod_form->spSkinButton1);
    }
    QCOMPARE(focused(), AddMod_form->spSkinButton1);
    QVERIFY(press(Qt::Key_Space));
    QVERIFY(!AddMod_form->isVisible());
    QVERIFY(Main_Form->isEnabled());
    QCOMPARE(namesInCatalogue(), QStringList({"Firma A", "Firma B", "Firma C"}));
    QCOMPARE(currentField(u"Denumire"), QStringLiteral("Firma C"));
    QCOMPARE(currentField(u"CALEEXE"), QStringLiteral("/srv/c/kaldoria.exe"));
    QCOMPARE(currentField(u"NETDIR"), QStringLiteral("/srv/net/c"));
    QTRY_COMPARE(QApplication::activeWindow(), Main_Form);
    QCOMPARE(focused(), grid);

    // Change it: the menu key opens the grid's pop-up menu, the arrows reach "Modifica".
    QVERIFY(press(Qt::Key_Menu));
    QMenu* popup = Main_Form->dxRibbonPopupMenu1;
    QTRY_VERIFY(popup->isVisible());
    // An open pop-up takes the keys, whatever has the focus.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(popup, Qt::Key_Down);
    QCOMPARE(popup->activeAction(), Main_Form->Modifica1);
    QTest::keyClick(popup, Qt::Key_Return);
    QTRY_COMPARE(QApplication::activeWindow(), AddMod_form);
    QVERIFY(!AddMod_form->AddMode);
    QCOMPARE(focused(), AddMod_form->spSkinEdit2);
    QCOMPARE(AddMod_form->spSkinEdit2->text(), QStringLiteral("Firma C"));
    QVERIFY(press(Qt::Key_A, Qt::ControlModifier));
    QVERIFY(type(QStringLiteral("Firma C nou")));
    // Backwards from the first field: "Cancel", then "Ok".
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(focused(), AddMod_form->spSkinButton2);
    QVERIFY(press(Qt::Key_Backtab, Qt::ShiftModifier));
    QCOMPARE(focused(), AddMod_form->spSkinButton1);
    QVERIFY(press(Qt::Key_Space));
    QVERIFY(!AddMod_form->isVisible());
    QCOMPARE(namesInCatalogue(), QStringList({"Firma A", "Firma B", "Firma C nou"}));
    QTRY_COMPARE(QApplication::activeWindow(), Main_Form);
    QCOMPARE(focused(), grid);

    // Delete it with the Delete key; the grid's own box asks first.
    f.nextAnswers = {SkinMessageBox::Result::Ok};
    QVERIFY(press(Qt::Key_Delete));
    QCOMPARE(f.messages.takeLast(), QStringLiteral("Confirm | Delete record?"));
    QCOMPARE(namesInCatalogue(), QStringList({"Firma A", "Firma B"}));
    QCOMPARE(currentField(u"Denumire"), QStringLiteral("Firma B"));

    // Delete the next one with "Sterge legatura Kaldoria", reached by its key tip.
    f.nextAnswers = {SkinMessageBox::Result::Yes};
    QVERIFY(runByKeyTips(QStringLiteral("H"), Main_Form->dxBarButtonReplace));
    QCOMPARE(f.messages.takeLast(), QStringLiteral("Confirm | Esti sigur ca doresti sa stergi ?"));
    QCOMPARE(namesInCatalogue(), QStringList{"Firma A"});

    // Switch to the Black scheme on the Appearance tab.
    QVERIFY(runByKeyTips(QStringLiteral("A"), Main_Form->dxBarLargeButtonBlackScheme));
    QVERIFY(Main_Form->dxBarLargeButtonBlackScheme->isChecked());
    QVERIFY(Main_Form->ribbon()->colors() == Schemes::black().ribbon);
    // Assistive tools read which scheme button is down.
    QAbstractButton* black = Main_Form->ribbon()->buttonFor(Main_Form->dxBarLargeButtonBlackScheme);
    QAbstractButton* blue = Main_Form->ribbon()->buttonFor(Main_Form->dxBarLargeButtonBlueScheme);
    QVERIFY(accessible(black)->state().checkable);
    QVERIFY(accessible(black)->state().checked);
    QVERIFY(!accessible(blue)->state().checked);

    // Launch the link that is left with "Intrare".
    QVERIFY(runByKeyTips(QStringLiteral("H"), Main_Form->dxBarLargeButton1));
    QCOMPARE(f.shell.opened, QStringList{program});
    QVERIFY(Main_Form->Timer1->isActive());
    QVERIFY2(f.reports.isEmpty(), qPrintable(f.reports.join(u'\n')));
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.join(u'\n')));
}

// The details window and the About box, opened from the application menu, give the keyboard
// back to the main window when they close; the About box's link opens from the keyboard.
void TestKeyboard::applicationMenuWindowsFromTheKeyboard()
{
    MainFixture f;
    QVERIFY(startShown(f, OneLink));
    QWidget* menu = Main_Form->ribbon()->applicationMenu();

    QVERIFY(press(Qt::Key_Alt));
    QVERIFY(type(Main_Form->ribbon()->applicationButtonKeyTip()));
    QTRY_VERIFY(menu->isVisible());
    // An open pop-up takes the keys, whatever has the focus.
    QTest::keyClick(menu, Qt::Key_V);
    QTRY_COMPARE(QApplication::activeWindow(), detalii_form);
    QVERIFY(!Main_Form->isEnabled());
    // As the frame's close button or Alt+F4 would.
    detalii_form->close();
    QTRY_COMPARE(QApplication::activeWindow(), Main_Form);
    QCOMPARE(focused(), Main_Form->cxGrid1);

    QVERIFY(press(Qt::Key_Alt));
    QVERIFY(type(Main_Form->ribbon()->applicationButtonKeyTip()));
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_D);
    QTRY_COMPARE(QApplication::activeWindow(), AboutBox);
    QCOMPARE(focused(), AboutBox->spSkinButton2);
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(focused(), AboutBox->spSkinLinkLabel1);
    QVERIFY(press(Qt::Key_Space));
    QCOMPARE(f.shell.opened, QStringList{AboutBox->linkAddress()});
    QVERIFY(press(Qt::Key_Tab));
    QCOMPARE(focused(), AboutBox->spSkinButton2);
    QVERIFY(press(Qt::Key_Space));
    QVERIFY(!AboutBox->isVisible());
    QVERIFY2(f.reports.isEmpty(), qPrintable(f.reports.join(u'\n')));
}

void TestKeyboard::disabledMainWindowTakesNoKeyTips_data()
{
    QTest::addColumn<bool>("editor"); // else the details window

    QTest::newRow("link editor open") << true;
    QTest::newRow("details window open") << false;
}

// Some window managers give the keyboard back to the disabled main window while a dialog is
// open: its key tips must not answer there.
void TestKeyboard::disabledMainWindowTakesNoKeyTips()
{
    QFETCH(bool, editor);
    MainFixture f;
    QVERIFY(startShown(f, OneLink));
    if (editor)
        Main_Form->dxBarButtonFindClick();
    else
        Main_Form->dxBarButton9Click();
    QVERIFY(!Main_Form->isEnabled());

    QWidget* grid = Main_Form->cxGrid1;
    QTest::keyClick(grid, Qt::Key_Alt);
    QVERIFY(!Main_Form->ribbon()->keyTipsShown());
    QTest::keyClicks(grid, QStringLiteral("EA")); // the Help tab, then "&About"
    QTest::keyClick(grid, Qt::Key_Alt);
    QTest::keyClicks(grid, Main_Form->ribbon()->applicationButtonKeyTip());
    QVERIFY(!Main_Form->ribbon()->keyTipsShown());
    QVERIFY(!Main_Form->ribbon()->applicationMenu()->isVisible());
    QVERIFY(!AboutBox->isVisible());
}

void TestKeyboard::ribbonCommandsAreNamedAndDescribed()
{
    MainFixture f;
    f.start();
    Main_Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
    Ribbon* ribbon = Main_Form->ribbon();
    RibbonApplicationMenu* menu = ribbon->applicationMenu();

    const QList<RibbonCommand*> commands = Main_Form->findChildren<RibbonCommand*>();
    QVERIFY(commands.contains(Main_Form->Modifica1));
    for (RibbonCommand* command : commands)
        ribbon->addToQuickAccessToolbar(command);

    for (RibbonCommand* command : commands) {
        const QString name = RibbonText::plain(command->text());
        QString description = command->screenTip().description;
        if (description.isEmpty())
            description = command->description();
        if (description.isEmpty())
            description = command->hint();
        QVERIFY2(!name.isEmpty(), qPrintable(command->objectName()));
        // Every place that shows the command: its tab, the toolbar, the application menu.
        QList<QAbstractButton*> places = {ribbon->buttonFor(command),
                                          ribbon->quickAccessToolbarButtonFor(command),
                                          menu->itemFor(command)};
        places.removeAll(nullptr);
        QVERIFY2(!places.isEmpty(), qPrintable(command->objectName()));
        for (QAbstractButton* place : std::as_const(places)) {
            const QByteArray where = command->objectName().toUtf8() + " in " +
                                     place->parentWidget()->metaObject()->className();
            QCOMPARE_EQ(accessibleText(place, QAccessible::Name), name);
            QVERIFY2(accessibleText(place, QAccessible::Description) == description,
                     where.constData());
            QVERIFY2(accessible(place)->state().checkable == command->isCheckable(),
                     where.constData());
        }
    }

    // The commands of the grid's pop-up menu are read from their menu entries.
    QAccessibleInterface* popup = accessible(Main_Form->dxRibbonPopupMenu1);
    QCOMPARE(popup->childCount(), Main_Form->dxRibbonPopupMenu1->actions().size());
    for (int i = 0; i < popup->childCount(); ++i)
        QCOMPARE(popup->child(i)->text(QAccessible::Name),
                 RibbonText::plain(Main_Form->dxRibbonPopupMenu1->actions().at(i)->text()));
}

void TestKeyboard::ribbonFrameIsNamed()
{
    MainFixture f;
    f.start();
    Main_Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
    Ribbon* ribbon = Main_Form->ribbon();

    // The tabs are painted by one widget, yet read as three page tabs that can be pressed.
    auto* tabBar = ribbon->findChild<QWidget*>(QStringLiteral("ribbonTabBar"));
    QAccessibleInterface* tabs = accessible(tabBar);
    QCOMPARE(tabs->role(), QAccessible::PageTabList);
    const QStringList captions = {"Home", "Appearance", "Help"};
    for (int i = 0; i < captions.size(); ++i) {
        QAccessibleInterface* tab = tabs->child(i);
        QVERIFY(tab);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), captions.at(i));
        QCOMPARE(tab->state().selected, i == 0);
        QCOMPARE(tabs->indexOfChild(tab), i);
        QCOMPARE(tab->parent(), tabs);
        QCOMPARE(tabs->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
    }
    tabs->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(ribbon->currentTab(), 2);
    QVERIFY(tabs->child(2)->state().selected);
    QVERIFY(!tabs->child(0)->state().selected);

    // The help button lives in the tab row, after the tabs.
    QAbstractButton* help = ribbon->helpButton();
    QAccessibleInterface* helpIface = accessible(help);
    QCOMPARE(tabs->indexOfChild(helpIface), captions.size());
    QCOMPARE(tabs->child(captions.size()), helpIface);
    QCOMPARE(helpIface->text(QAccessible::Name), QStringLiteral("Help Button"));
    QCOMPARE(helpIface->text(QAccessible::Description),
             QStringLiteral(
                 "This button is displayed when its OnHelpButtonClick event handler is assigned."));

    for (QObject* picture :
         {static_cast<QObject*>(ribbon->applicationButton()),
          ribbon->findChild<QObject*>(QStringLiteral("ribbonQuickAccessToolbarMenu")),
          ribbon->findChild<QObject*>(QStringLiteral("ribbonCloseButton"))})
        QVERIFY2(!accessibleText(picture, QAccessible::Name).isEmpty(),
                 qPrintable(picture->objectName()));
}

void TestKeyboard::dialogControlsAreNamed_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::newRow("link editor") << Dialog::LinkEditor;
    QTest::newRow("details window") << Dialog::Details;
    QTest::newRow("About box") << Dialog::About;
    QTest::newRow("upgrade window") << Dialog::Upgrade;
    QTest::newRow("message box, plain") << Dialog::PlainMessage;
    QTest::newRow("message box, error") << Dialog::ErrorMessage;
    QTest::newRow("message box, confirmation") << Dialog::Confirmation;
}

void TestKeyboard::dialogControlsAreNamed()
{
    QFETCH(Dialog, dialog);
    MainFixture f;
    f.writeFile(QStringLiteral("Setup.dat"), "Firma A;8.5;/srv/a;/srv/a/kaldoria.exe;;\r\n");
    f.start();
    const QColor colour(Qt::white);

    std::unique_ptr<SkinMessageBox> box;
    QWidget* window = nullptr;
    switch (dialog) {
    case Dialog::LinkEditor:
        AddMod_form->open(true, colour);
        window = AddMod_form;
        break;
    case Dialog::Details:
        // The empty NETDIR leaves its value label without text.
        detalii_form->open(colour);
        window = detalii_form;
        break;
    case Dialog::About:
        AboutBox->open(colour);
        window = AboutBox;
        break;
    case Dialog::Upgrade:
        veriunenoua_form->show();
        window = veriunenoua_form;
        break;
    case Dialog::PlainMessage:
    case Dialog::ErrorMessage:
    case Dialog::Confirmation: {
        const auto kind = dialog == Dialog::PlainMessage   ? SkinMessageBox::Kind::Plain
                          : dialog == Dialog::ErrorMessage ? SkinMessageBox::Kind::Error
                                                           : SkinMessageBox::Kind::Confirmation;
        box = std::make_unique<SkinMessageBox>(QStringLiteral("Mesaj"), kind,
                                               dialog == Dialog::Confirmation
                                                   ? SkinMessageBox::Buttons::YesNo
                                                   : SkinMessageBox::Buttons::Ok);
        window = box.get();
        // Read out as soon as it opens, with its caption.
        QCOMPARE(accessibleText(window, QAccessible::Description), QStringLiteral("Mesaj"));
        break;
    }
    }
    QVERIFY(!accessibleText(window, QAccessible::Name).isEmpty());

    int controls = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Plain containers are not read; what they hold is.
        if (!widget->isVisibleTo(window) || widget->metaObject() == &QWidget::staticMetaObject)
            continue;
        ++controls;
        // A name to say aloud: "..." on a chooser's button is not one.
        const QString name = accessibleText(widget, QAccessible::Name);
        QVERIFY2(
            name.contains(QRegularExpression(QStringLiteral("\\w"))),
            qPrintable(QStringLiteral("%1 (%2): \"%3\"")
                           .arg(widget->objectName(), widget->metaObject()->className(), name)));
    }
    QVERIFY(controls >= 2);
}

void TestKeyboard::enterAndEscapeInDialogs_data()
{
    QTest::addColumn<Dialog>("dialog");
    QTest::addColumn<QString>("focus"); // object name of the focused control; empty: as it opens
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    // "stored": the editor's "Ok" ran; "cancelled": the window closed and nothing was stored;
    // "chooser": the chooser's dialog was asked for and the editor stays; "closed".
    QTest::addColumn<QString>("outcome");

    const auto editor = Dialog::LinkEditor;
    QTest::newRow("editor, Enter on Ok")
        << editor << "spSkinButton1" << int(Qt::Key_Return) << false << "stored";
    QTest::newRow("editor, keypad Enter on Ok")
        << editor << "spSkinButton1" << int(Qt::Key_Enter) << true << "stored";
    QTest::newRow("editor, Enter on Cancel")
        << editor << "spSkinButton2" << int(Qt::Key_Return) << false << "cancelled";
    QTest::newRow("editor, Enter in a field presses Ok")
        << editor << "spSkinEdit2" << int(Qt::Key_Return) << false << "stored";
    QTest::newRow("editor, keypad Enter in a path field presses Ok")
        << editor << "spSkinDirectoryEdit2/edit" << int(Qt::Key_Enter) << true << "stored";
    QTest::newRow("editor, Enter on a chooser's button opens it")
        << editor << "spSkinFileEdit1/button" << int(Qt::Key_Return) << false << "chooser";
    QTest::newRow("editor, Esc in a field")
        << editor << "spSkinEdit1" << int(Qt::Key_Escape) << false << "cancelled";
    QTest::newRow("editor, Esc on Ok")
        << editor << "spSkinButton1" << int(Qt::Key_Escape) << false << "cancelled";
    QTest::newRow("About, Enter on Close")
        << Dialog::About << "spSkinButton2" << int(Qt::Key_Return) << false << "closed";
    QTest::newRow("About, Esc") << Dialog::About << "" << int(Qt::Key_Escape) << false << "closed";
    QTest::newRow("details, Esc") << Dialog::Details << "" << int(Qt::Key_Escape) << false
                                  << "closed";
}

void TestKeyboard::enterAndEscapeInDialogs()
{
    QFETCH(Dialog, dialog);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, outcome);

    MainFixture f;
    QVERIFY(startShown(f, OneLink));
    QStringList chooserAsked;
    PathChooser::setAnswerer([&](const PathChooser::Request& request) {
        chooserAsked << request.caption;
        return QString();
    });
    auto noAnswerer = qScopeGuard([] { PathChooser::setAnswerer({}); });

    QWidget* window = nullptr;
    switch (dialog) {
    case Dialog::LinkEditor:
        Main_Form->dxBarButtonFindClick();
        window = AddMod_form;
        AddMod_form->spSkinEdit1->setText(QStringLiteral("9.9"));
        AddMod_form->spSkinEdit2->setText(QStringLiteral("Firma N"));
        AddMod_form->spSkinFileEdit1->setText(QStringLiteral("/srv/n/k.exe"));
        AddMod_form->spSkinDirectoryEdit1->setText(QStringLiteral("/srv/n"));
        AddMod_form->spSkinDirectoryEdit2->setText(QStringLiteral("/srv/net/n"));
        break;
    case Dialog::About:
        Main_Form->dxBarButton1Click();
        window = AboutBox;
        break;
    case Dialog::Details:
        Main_Form->dxBarButton9Click();
        window = detalii_form;
        break;
    default:
        QFAIL("no such row");
    }
    QTRY_COMPARE(QApplication::activeWindow(), window);
    if (!focus.isEmpty()) {
        QWidget* target = window;
        for (const QString& name : focus.split(u'/')) {
            target = target->findChild<QWidget*>(name);
            QVERIFY2(target, qPrintable(name));
        }
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), target);
    }

    // A window without controls (the details window) takes the keys itself.
    QTest::keyClick(focused() ? focused() : window, Qt::Key(key),
                    keypad ? Qt::KeypadModifier : Qt::NoModifier);

    const bool stored = namesInCatalogue().contains(QStringLiteral("Firma N"));
    if (outcome == QLatin1String("chooser")) {
        QCOMPARE(chooserAsked, QStringList{QStringLiteral("Open file")});
        QVERIFY(window->isVisible());
        QVERIFY(!stored);
        return;
    }
    QVERIFY(chooserAsked.isEmpty());
    QVERIFY(!window->isVisible());
    QVERIFY(Main_Form->isEnabled());
    QCOMPARE(stored, outcome == QLatin1String("stored"));
    QVERIFY(f.messages.isEmpty());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
