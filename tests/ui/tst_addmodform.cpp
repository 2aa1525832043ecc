#include "catalogue/CatalogueTestHelpers.h"

#include "core/AppInfo.h"
#include "core/ErrorReport.h"
#include "ui/SkinMessageBox.h"
#include "ui/TAddMod_form.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

const QColor Blue(164, 195, 235);
const QColor Black(105, 105, 105);

enum CloseWay
{
    CancelButton,
    FrameCloseButton,
    CloseCall
};

// A main window, a catalogue of three links and the editor, with recorders in place of the
// message box and the general error report.
struct Fixture
{
    Fixture()
        : table(englishCollator())
        , form(&mainWindow, &table)
    {
        mainWindow.setGeometry(200, 150, 600, 400);
        mainWindow.show();
        ErrorReport::setSink([this](const QString&, const QString& text) { reports << text; });
        SkinMessageBox::setResponder([this](SkinMessageBox& box) {
            messages << box.windowTitle() + QStringLiteral(" | ") + box.text();
            kinds << box.kind();
            return box.defaultResult();
        });
    }

    ~Fixture()
    {
        form.close();
        SkinMessageBox::setResponder({});
        ErrorReport::setSink({});
    }

    void addLinks()
    {
        std::vector<Link> links;
        for (const QString& label : QStringList{"9.0", "10.1", "8.5"}) {
            Link link = makeLink(label, QStringLiteral("Firma ") + label);
            link.setValue(Link::CALEEXE,
                          QStringLiteral("D:\\App") + label + QStringLiteral("\\prog.exe"));
            link.setValue(Link::CaleBD, QStringLiteral("D:\\Date") + label);
            link.setValue(Link::NETDIR, QStringLiteral("D:\\Net") + label);
            links.push_back(link);
        }
        table.appendLinks(std::move(links));
    }

    void fill(const QStringList& values)
    {
        form.spSkinEdit1->setText(values.value(0));
        form.spSkinEdit2->setText(values.value(1));
        form.spSkinFileEdit1->setText(values.value(2));
        form.spSkinDirectoryEdit1->setText(values.value(3));
        form.spSkinDirectoryEdit2->setText(values.value(4));
    }

    QStringList shown() const
    {
        return {form.spSkinEdit1->text(), form.spSkinEdit2->text(), form.spSkinFileEdit1->text(),
                form.spSkinDirectoryEdit1->text(), form.spSkinDirectoryEdit2->text()};
    }

    void clickOk() { QTest::mouseClick(form.spSkinButton1, Qt::LeftButton); }

    // Opens as the main window's commands do, reporting what the opening throws.
    void openGuarded(bool addMode)
    {
        ErrorReport::guard([&] { form.open(addMode, Blue); });
    }

    QWidget mainWindow;
    VirtualTable table;
    TAddMod_form form;
    QStringList messages;
    QList<SkinMessageBox::Kind> kinds;
    QStringList reports;
};

const QStringList NewLink = {QStringLiteral("9.5"), QStringLiteral("Firma Noua"),
                             QStringLiteral("E:\\Kal\\k.exe"), QStringLiteral("E:\\Date"),
                             QStringLiteral("E:\\Net")};

} // namespace

class TestAddModForm : public QObject
{
    Q_OBJECT

private slots:
    void init() { PathChooser::setAnswerer({}); }
    void cleanup() { PathChooser::setAnswerer({}); }

    void layoutAndTabOrder();
    void opensAtMainWindowCornerInDialogColour_data();
    void opensAtMainWindowCornerInDialogColour();
    void okRefusesAndKeepsEverything_data();
    void okRefusesAndKeepsEverything();
    void addPutsLinkInItsPlace();
    void fieldsAreCutToTheirWidth();
    void blanksAreStoredAsBlanks();
    void changeMovesRowAndKeepsItCurrent();
    void closingWithoutOkStoresNothing_data();
    void closingWithoutOkStoresNothing();
    void addAfterCancelledChangeShowsEmptyFields();
    void changeOnEmptyCatalogueStaysClosed();
    void absentFieldsShowEmptyAndCanBeCompleted();
    void choosers_data();
    void choosers();
    void keyboardComesBackOnceAfterADialog();
};

void TestAddModForm::layoutAndTabOrder()
{
    Fixture f;
    TAddMod_form& form = f.form;
    QCOMPARE(form.objectName(), QStringLiteral("AddMod_form"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Legatura  Kaldoria"));
    QCOMPARE(form.height(), 331);
    QVERIFY(form.windowFlags().testFlag(Qt::Tool));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

    auto* group = form.findChild<QGroupBox*>(QStringLiteral("spSkinGroupBox1"));
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Configurare cale Kaldoria"));
    QCOMPARE(group->geometry(), QRect(10, 13, 463, 249));
    QVERIFY(form.width() >= group->geometry().right() + 1);

    const struct
    {
        const char* name;
        const char* label;
        QRect place;
    } fields[] = {
        {"spSkinEdit2", "Denumire", QRect(16, 56, 352, 18)},
        {"spSkinEdit1", "Versiune", QRect(374, 56, 75, 18)},
        {"spSkinFileEdit1", "Cale executabil Kaldoria", QRect(16, 107, 433, 18)},
        {"spSkinDirectoryEdit1", "Cale baza de date Kaldoria", QRect(16, 158, 433, 18)},
        {"spSkinDirectoryEdit2", "NETDIR", QRect(16, 209, 433, 18)},
    };
    for (const auto& field : fields) {
        auto* widget = group->findChild<QWidget*>(QLatin1String(field.name));
        QVERIFY2(widget, field.name);
        QCOMPARE(widget->geometry(), field.place);
        // The label sits above its field and names it for assistive tools.
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (!edit)
            edit = static_cast<PathChooser*>(widget)->lineEdit();
        QCOMPARE(edit->accessibleName(), QLatin1String(field.label));
        const auto labels = group->findChildren<QLabel*>();
        const auto label = std::find_if(labels.begin(), labels.end(),
                                        [&](QLabel* l) { return l->buddy() == edit; });
        QVERIFY(label != labels.end());
        QCOMPARE((*label)->text(), QLatin1String(field.label));
        QCOMPARE((*label)->geometry(),
                 QRect(field.place.left(), field.place.top() - 27, field.place.width(), 21));
    }

    QCOMPARE(form.spSkinButton1->text(), QStringLiteral("Ok"));
    QCOMPARE(form.spSkinButton1->geometry(), QRect(230, 281, 91, 25));
    QCOMPARE(form.spSkinButton2->text(), QStringLiteral("Cancel"));
    QCOMPARE(form.spSkinButton2->geometry(), QRect(352, 281, 99, 25));
    // Enter presses whichever has the focus (the keyboard test holds the keys).
    for (QPushButton* button : {form.spSkinButton1, form.spSkinButton2})
        QVERIFY(button->autoDefault());

    f.form.open(true, Blue);
    QVERIFY(QTest::qWaitForWindowActive(&form));

    const QList<QWidget*> expected = {form.spSkinButton1,
                                      form.spSkinButton2,
                                      form.spSkinEdit2,
                                      form.spSkinEdit1,
                                      form.spSkinFileEdit1->lineEdit(),
                                      form.spSkinFileEdit1->button(),
                                      form.spSkinDirectoryEdit1->lineEdit(),
                                      form.spSkinDirectoryEdit1->button(),
                                      form.spSkinDirectoryEdit2->lineEdit(),
                                      form.spSkinDirectoryEdit2->button()};
    form.spSkinButton1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form.spSkinButton1);
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
}

void TestAddModForm::opensAtMainWindowCornerInDialogColour_data()
{
    QTest::addColumn<QPoint>("mainAt");
    QTest::addColumn<bool>("addMode");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("add") << QPoint(200, 150) << true << Blue;
    QTest::newRow("change") << QPoint(10, 20) << false << Black;
    QTest::newRow("main window at the screen's edge") << QPoint(780, 580) << true << Black;
}

void TestAddModForm::opensAtMainWindowCornerInDialogColour()
{
    QFETCH(QPoint, mainAt);
    QFETCH(bool, addMode);
    QFETCH(QColor, colour);

    Fixture f;
    f.addLinks();
    f.mainWindow.move(mainAt);
    QTRY_COMPARE(f.mainWindow.frameGeometry().topLeft(), mainAt);

    f.form.open(addMode, colour);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QCOMPARE(f.form.AddMode, addMode);
    QCOMPARE(f.form.frameGeometry().topLeft(), mainAt + QPoint(50, 50));
    QCOMPARE(f.form.palette().color(QPalette::Window), colour);
    QVERIFY(f.form.autoFillBackground());

    // The main window is disabled, the editor itself stays usable.
    QVERIFY(!f.mainWindow.isEnabled());
    QVERIFY(f.form.isEnabled());
    QVERIFY(f.form.spSkinEdit2->isEnabled());
    QVERIFY(f.form.spSkinButton1->isEnabled());

    // Opening again re-reads the colour and the place.
    f.form.close();
    QVERIFY(f.mainWindow.isEnabled());
    f.mainWindow.move(mainAt + QPoint(5, 7));
    QTRY_COMPARE(f.mainWindow.frameGeometry().topLeft(), mainAt + QPoint(5, 7));
    f.form.open(addMode, Blue);
    QCOMPARE(f.form.frameGeometry().topLeft(), mainAt + QPoint(55, 57));
    QCOMPARE(f.form.palette().color(QPalette::Window), Blue);
}

void TestAddModForm::okRefusesAndKeepsEverything_data()
{
    QTest::addColumn<bool>("addMode");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("refused"); // the field that gets the keyboard back

    const QString v = QStringLiteral("9.5");
    const QString d = QStringLiteral("Firma B");
    const QString e = QStringLiteral("E:\\k.exe");
    const QString b = QStringLiteral("E:\\Date");
    const QString n = QStringLiteral("E:\\Net");

    QTest::newRow("versiune and denumire empty")
        << true << QStringList{"", "", e, b, n} << "Nu ati completat versiunea"
        << "spSkinEdit1";
    QTest::newRow("denumire empty")
        << true << QStringList{v, "", e, b, n} << "Nu ati completat denumirea"
        << "spSkinEdit2";
    QTest::newRow("executable empty")
        << true << QStringList{v, d, "", b, n} << "Nu ati completat Cale executabil"
        << "spSkinFileEdit1";
    QTest::newRow("database empty")
        << true << QStringList{v, d, e, "", ""} << "Nu ati completat Cale baza de date"
        << "spSkinDirectoryEdit1";
    QTest::newRow("netdir empty") << true << QStringList{v, d, e, b, ""}
                                  << "Nu ati completat Cale NETDIR"
                                  << "spSkinDirectoryEdit2";
    QTest::newRow("separator in denumire")
        << true << QStringList{v, "Firma;B", e, b, n}
        << "Campul Denumire nu poate contine caracterul ; sau sfarsit de rand"
        << "spSkinEdit2";
    QTest::newRow("line break in a change of netdir")
        << false << QStringList{v, d, e, b, "E:\\Net\nX"}
        << "Campul NETDIR nu poate contine caracterul ; sau sfarsit de rand"
        << "spSkinDirectoryEdit2";
#ifdef Q_OS_WIN
    // The list file is written in the ANSI code page (1250 in the test run), which has no S with
    // a comma below: the saved path would name another folder.
    QTest::newRow("database path the code page would change")
        << true << QStringList{v, d, e, QStringLiteral("E:\\Bra\u0219ov"), n}
        << "Campul Cale baza de date Kaldoria contine caractere pe care sistemul nu le poate "
           "salva in Setup.dat: \u0219. Calea salvata ar indica alt loc; alegeti o cale fara "
           "aceste caractere."
        << "spSkinDirectoryEdit1";
#endif
    QTest::newRow("netdir too long for the engine")
        << false << QStringList{v, d, e, b, "E:\\" + QString(125, u'n')}
        << "Calea NETDIR nu poate avea mai mult de 127 de caractere"
        << "spSkinDirectoryEdit2";
}

void TestAddModForm::okRefusesAndKeepsEverything()
{
    QFETCH(bool, addMode);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, refused);

    Fixture f;
    f.addLinks();
    f.table.setCurrentRow(1);
    const QStringList before = describe(f.table);
    f.form.open(addMode, Blue);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    f.fill(typed);
    // When the box closes, some window managers hand the keyboard to the disabled main window.
    bool mainTookKeyboard = false;
    SkinMessageBox::setResponder([&](SkinMessageBox& box) {
        f.messages << box.windowTitle() + QStringLiteral(" | ") + box.text();
        f.kinds << box.kind();
        f.mainWindow.activateWindow();
        mainTookKeyboard = QTest::qWaitForWindowActive(&f.mainWindow);
        return box.defaultResult();
    });

    f.clickOk();

    QCOMPARE(f.messages, QStringList{AppInfo::Title + QStringLiteral(" | ") + message});
    QCOMPARE(f.kinds, QList<SkinMessageBox::Kind>{SkinMessageBox::Kind::Plain});
    QCOMPARE(describe(f.table), before);
    QCOMPARE(f.table.state(), VirtualTable::State::Idle);
    QCOMPARE(f.table.currentRow(), 1);
    QVERIFY(f.form.isVisible());
    QVERIFY(!f.mainWindow.isEnabled());
    QCOMPARE(f.shown(), typed);
    QWidget* field = f.form.findChild<QWidget*>(refused);
    QVERIFY(field);
    if (auto* chooser = qobject_cast<PathChooser*>(field))
        field = chooser->lineEdit();
    QVERIFY(mainTookKeyboard);
    QTRY_VERIFY(f.form.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), field);
}

void TestAddModForm::addPutsLinkInItsPlace()
{
    Fixture f;
    f.addLinks();
    f.table.setCurrentRow(0);
    f.form.open(true, Blue);
    QCOMPARE(f.shown(), QStringList(5, QString()));
    f.fill(NewLink);

    f.clickOk();

    QVERIFY(f.messages.isEmpty());
    QVERIFY(f.reports.isEmpty());
    QCOMPARE(labels(f.table), (QStringList{"10.1", "8.5", "9.0", "9.5"}));
    QCOMPARE(f.table.currentRow(), 3);
    QCOMPARE(describe(f.table.link(3)),
             QStringLiteral("Firma Noua|9.5|E:\\Date|E:\\Kal\\k.exe|E:\\Net"));
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.mainWindow.isEnabled());
}

void TestAddModForm::fieldsAreCutToTheirWidth()
{
    Fixture f;
    f.form.open(true, Blue);
    const QString label = QStringLiteral("1234567890abcdefghijKLMNO");
    const QString name = QString(100, u'a') + QString(20, u'b');
    const QString path = QStringLiteral("C:\\") + QString(1100, u'p');
    f.fill({label, name, path, path, QStringLiteral("N:\\")});

    f.clickOk();

    QVERIFY(f.messages.isEmpty());
    QCOMPARE(f.table.recordCount(), 1);
    const Link& link = f.table.link(0);
    QCOMPARE(*link.value(Link::Versiunea), label.left(20));
    QCOMPARE(*link.value(Link::Denumire), QString(100, u'a'));
    QCOMPARE(*link.value(Link::CALEEXE), path.left(1000));
    QCOMPARE(*link.value(Link::CaleBD), path.left(1000));
}

void TestAddModForm::blanksAreStoredAsBlanks()
{
    Fixture f;
    f.form.open(true, Blue);
    const QStringList blanks = {" ", "  ", " ", "   ", " "};
    f.fill(blanks);

    f.clickOk();

    QVERIFY(f.messages.isEmpty());
    QCOMPARE(describe(f.table), QStringList{"  | |   | | "});
}

void TestAddModForm::changeMovesRowAndKeepsItCurrent()
{
    Fixture f;
    f.addLinks();
    f.table.setCurrentRow(1); // 8.5
    f.form.open(false, Blue);
    QCOMPARE(f.shown(), (QStringList{"8.5", "Firma 8.5", "D:\\App8.5\\prog.exe", "D:\\Date8.5",
                                     "D:\\Net8.5"}));

    f.form.spSkinEdit1->setText(QStringLiteral("9.9"));
    f.clickOk();

    QCOMPARE(labels(f.table), (QStringList{"10.1", "9.0", "9.9"}));
    QCOMPARE(f.table.currentRow(), 2);
    QCOMPARE(describe(f.table.link(2)),
             QStringLiteral("Firma 8.5|9.9|D:\\Date8.5|D:\\App8.5\\prog.exe|D:\\Net8.5"));
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.mainWindow.isEnabled());
}

void TestAddModForm::closingWithoutOkStoresNothing_data()
{
    QTest::addColumn<bool>("addMode");
    QTest::addColumn<int>("how");

    QTest::newRow("add, Cancel") << true << int(CancelButton);
    QTest::newRow("add, frame close button") << true << int(FrameCloseButton);
    QTest::newRow("change, Cancel") << false << int(CancelButton);
    QTest::newRow("change, frame close button") << false << int(FrameCloseButton);
    QTest::newRow("change, closed in code") << false << int(CloseCall);
}

void TestAddModForm::closingWithoutOkStoresNothing()
{
    QFETCH(bool, addMode);
    QFETCH(int, how);

    Fixture f;
    f.addLinks();
    f.table.setCurrentRow(2);
    const QStringList before = describe(f.table);
    f.form.open(addMode, Blue);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QTest::keyClicks(f.form.spSkinEdit1, QStringLiteral("7"));
    QTest::keyClicks(f.form.spSkinEdit2, QStringLiteral("Alta"));

    switch (CloseWay(how)) {
    case CancelButton:
        QTest::mouseClick(f.form.spSkinButton2, Qt::LeftButton);
        break;
    case FrameCloseButton:
        f.form.windowHandle()->close();
        break;
    case CloseCall:
        f.form.close();
        break;
    }

    QTRY_VERIFY(!f.form.isVisible());
    QVERIFY(f.mainWindow.isEnabled());
    QCOMPARE(describe(f.table), before);
    QCOMPARE(f.table.state(), VirtualTable::State::Idle);
    QVERIFY(f.messages.isEmpty());

    // The window is hidden, not destroyed, and the next change shows the stored values again.
    f.form.open(false, Blue);
    QCOMPARE(f.shown(), (QStringList{"9.0", "Firma 9.0", "D:\\App9.0\\prog.exe", "D:\\Date9.0",
                                     "D:\\Net9.0"}));
}

void TestAddModForm::addAfterCancelledChangeShowsEmptyFields()
{
    Fixture f;
    f.addLinks();
    f.form.open(false, Blue);
    QVERIFY(!f.form.spSkinEdit2->text().isEmpty());
    QTest::mouseClick(f.form.spSkinButton2, Qt::LeftButton);

    f.form.open(true, Blue);

    QCOMPARE(f.shown(), QStringList(5, QString()));
    f.fill(NewLink);
    f.clickOk();
    QCOMPARE(f.table.recordCount(), 4);
}

void TestAddModForm::changeOnEmptyCatalogueStaysClosed()
{
    Fixture f;
    f.form.open(true, Blue);
    f.fill(NewLink);
    QTest::mouseClick(f.form.spSkinButton2, Qt::LeftButton);

    f.openGuarded(false);

    QCOMPARE(f.reports,
             QStringList{"VirtualTable1: Cannot perform this operation on an empty dataset."});
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.mainWindow.isEnabled());
    QCOMPARE(f.table.recordCount(), 0);
    QCOMPARE(f.table.state(), VirtualTable::State::Idle);

    // Adding still works afterwards.
    f.openGuarded(true);
    QVERIFY(f.form.isVisible());
    QCOMPARE(f.reports.size(), 1);
}

void TestAddModForm::absentFieldsShowEmptyAndCanBeCompleted()
{
    Fixture f;
    // As read from the line "Firma C;7.0;D:\C;" of the list file.
    Link shortLink = makeLink(QStringLiteral("7.0"), QStringLiteral("Firma C"));
    shortLink.setValue(Link::CaleBD, QStringLiteral("D:\\C"));
    std::vector<Link> links;
    links.push_back(shortLink);
    f.table.appendLinks(std::move(links));

    f.openGuarded(false);

    QVERIFY(f.reports.isEmpty());
    QVERIFY(f.form.isVisible());
    QCOMPARE(f.shown(), (QStringList{"7.0", "Firma C", "", "D:\\C", ""}));

    f.form.spSkinFileEdit1->setText(QStringLiteral("D:\\C\\k.exe"));
    f.form.spSkinDirectoryEdit2->setText(QStringLiteral("D:\\Net"));
    f.clickOk();
    QCOMPARE(describe(f.table), QStringList{"Firma C|7.0|D:\\C|D:\\C\\k.exe|D:\\Net"});
}

void TestAddModForm::choosers_data()
{
    // "<dir>" stands for a folder that exists.
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("request"); // caption, filter, where the dialog opens
    QTest::addColumn<QString>("answer");      // empty: the user cancels
    QTest::addColumn<QString>("result");

#ifdef Q_OS_WIN
    const QStringList openFile = {"Open file", "All files (*.*)"};
#else
    const QStringList openFile = {"Open file", "All files (*)"};
#endif
    const QString chosenFile = QDir::toNativeSeparators(QStringLiteral("/srv/kal/k.exe"));
    const QString chosenDir = QDir::toNativeSeparators(QStringLiteral("/srv/date"));

    QTest::newRow("file, opens at the typed path")
        << "spSkinFileEdit1"
        << "/srv/kal/old.exe" << openFile + QStringList{"/srv/kal/old.exe"} << "/srv/kal/k.exe"
        << chosenFile;
    QTest::newRow("file, cancelled keeps the text")
        << "spSkinFileEdit1"
        << "typed" << openFile + QStringList{"typed"} << ""
        << "typed";
    QTest::newRow("database folder that exists")
        << "spSkinDirectoryEdit1"
        << "<dir>" << QStringList{"Select folder", "", "<dir>"} << "/srv/date" << chosenDir;
    QTest::newRow("netdir folder that does not exist")
        << "spSkinDirectoryEdit2"
        << "/no/such/folder" << QStringList{"Select folder", "", "<home>"} << "/srv/date"
        << chosenDir;
    QTest::newRow("empty folder field, cancelled")
        << "spSkinDirectoryEdit2"
        << "" << QStringList{"Select folder", "", "<home>"} << ""
        << "";
}

void TestAddModForm::choosers()
{
    QFETCH(QString, chooser);
    QFETCH(QString, typed);
    QFETCH(QStringList, request);
    QFETCH(QString, answer);
    QFETCH(QString, result);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    typed.replace(QStringLiteral("<dir>"), dir.path());
    request.replaceInStrings(QStringLiteral("<dir>"), dir.path());
    request.replaceInStrings(QStringLiteral("<home>"), QDir::homePath());

    Fixture f;
    f.form.open(true, Blue);
    auto* field = f.form.findChild<PathChooser*>(chooser);
    QVERIFY(field);
    field->setText(typed);

    QList<QStringList> asked;
    PathChooser::setAnswerer([&](const PathChooser::Request& r) {
        asked << QStringList{r.caption, r.filter, r.startPath};
        return answer;
    });
    QTest::mouseClick(field->button(), Qt::LeftButton);

    QCOMPARE(asked, QList<QStringList>{request});
    QCOMPARE(field->text(), result);
    QVERIFY(f.messages.isEmpty());
}

void TestAddModForm::keyboardComesBackOnceAfterADialog()
{
    Fixture f;
    f.form.open(true, Blue);
    QVERIFY(QTest::qWaitForWindowActive(&f.form));
    QWindow* const editor = f.form.windowHandle();
    QWindow* const main = f.mainWindow.windowHandle();
    {
        QDialog dialog(&f.form);
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    QTRY_COMPARE(QGuiApplication::focusWindow(), editor);
    // What closing the dialog still has queued (its unblocking, its deletion) is done before the
    // recording starts, or it counts as a second cause under load.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();

    QList<QWindow*> focused;
    QObject recording; // ends the recording when the test returns
    connect(qApp, &QGuiApplication::focusWindowChanged, &recording, [&](QWindow* window) {
        if (window)
            focused << window;
    });
    // The window manager hands the keyboard to the disabled main window as the dialog closes;
    // the editor takes it back.
    f.mainWindow.activateWindow();
    QTRY_COMPARE(focused, (QList<QWindow*>{main, editor}));
    // Once only: a manager that gives it to the main window again is not fought for ever.
    f.mainWindow.activateWindow();
    QTRY_COMPARE(focused.size(), 3);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(focused, (QList<QWindow*>{main, editor, main}));

    // The next dialog over the editor gives it one more try.
    {
        QDialog dialog(&f.form);
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    focused.clear();
    f.mainWindow.activateWindow();
    QTRY_COMPARE(focused, (QList<QWindow*>{main, editor}));
}

QTEST_MAIN(TestAddModForm)
#include "tst_addmodform.moc"
