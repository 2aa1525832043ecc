#include "ToolTipText.h"
#include "catalogue/CatalogueTestHelpers.h"

#include "core/ErrorReport.h"
#include "ui/Fonts.h"
#include "ui/Tdetalii_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

const QColor Blue(164, 195, 235);
const QColor Silver(170, 174, 181);

struct Fixture
{
    Fixture()
        : table(englishCollator())
        , form(&mainWindow, &table)
    {
        mainWindow.setGeometry(20, 30, 600, 400);
        mainWindow.show();
        ErrorReport::setSink([this](const QString&, const QString& text) { reports << text; });
    }

    ~Fixture()
    {
        form.close();
        ErrorReport::setSink({});
    }

    void addLink(const Link& link)
    {
        std::vector<Link> links{link};
        table.appendLinks(std::move(links));
    }

    // The whole paths behind the value labels.
    QStringList values() const { return {form.path(0), form.path(1), form.path(2)}; }

    void openGuarded(const QColor& colour)
    {
        ErrorReport::guard([&] { form.open(colour); });
    }

    QWidget mainWindow;
    VirtualTable table;
    Tdetalii_form form;
    QStringList reports;
};

Link fullLink(const QString& exe, const QString& db, const QString& net)
{
    Link link = makeLink(QStringLiteral("8.5"), QStringLiteral("Firma A"));
    link.setValue(Link::CALEEXE, exe);
    link.setValue(Link::CaleBD, db);
    link.setValue(Link::NETDIR, net);
    return link;
}

} // namespace

class TestDetaliiForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Fonts::install(); }
    void showsStoredPathsUnchanged_data();
    void showsStoredPathsUnchanged();
    void disablesMainWindowUntilClosed_data();
    void disablesMainWindowUntilClosed();
    void centredFirstThenWhereLeft();
    void emptyCatalogueStaysClosed();
    void absentFieldsShowEmpty();
};

void TestDetaliiForm::showsStoredPathsUnchanged_data()
{
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("net");

    QTest::newRow("ordinary") << "D:\\App\\prog.exe"
                              << "D:\\Firma"
                              << "D:\\Net";
    QTest::newRow("missing paths, blanks and case kept") << "Z:\\Nu Exista\\PROG.exe "
                                                         << "  z:\\date"
                                                         << "\\\\server\\net\\";
    QTest::newRow("longer than the window") << "C:\\" + QString(300, u'x') + "\\a.exe"
                                            << ""
                                            << "N";
    // A path from the list file shows as it stands in the tool tip too, markup and all.
    QTest::newRow("longer than the window, with markup")
        << "C:\\<b>" + QString(300, u'x') + "</b>\\a&amp;b.exe"
        << "<h1>D</h1>"
        << "<img src=\"N.png\">";
}

void TestDetaliiForm::showsStoredPathsUnchanged()
{
    QFETCH(QString, exe);
    QFETCH(QString, db);
    QFETCH(QString, net);

    Fixture f;
    f.addLink(fullLink(exe, db, net));
    f.form.open(Blue);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));

    QCOMPARE(f.values(), (QStringList{exe, db, net}));
    const int tops[] = {8, 35, 62};
    const QLabel* values[] = {f.form.spSkinStdLabel4, f.form.spSkinStdLabel5,
                              f.form.spSkinStdLabel6};
    const QString paths[] = {exe, db, net};
    // Beside the captions: at 175 in Tahoma, further right when a wider font widens them.
    // Windows' offscreen platform draws Tahoma wider than fontconfig does: there it is never
    // left of 175.
    const int valueLeft = f.form.spSkinStdLabel1->geometry().right() + 1 + 6;
#ifdef Q_OS_WIN
    QVERIFY2(valueLeft >= 175, qPrintable(QString::number(valueLeft)));
#else
    if (Fonts::usingTahoma())
        QCOMPARE(valueLeft, 175);
#endif
    for (int i = 0; i < 3; ++i) {
        // Sized to the text on one line, never wrapped; a path too long for the window ends in
        // an ellipsis inside it and shows whole in the tool tip.
        const QLabel* label = values[i];
        QCOMPARE(label->pos(), QPoint(valueLeft, tops[i]));
        QVERIFY(!label->wordWrap());
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        QVERIFY(label->geometry().right() < f.form.width());
        if (label->text() == paths[i]) {
            QCOMPARE(label->toolTip(), QString());
        } else {
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            QVERIFY(paths[i].startsWith(label->text().chopped(1)));
            QCOMPARE(shownInToolTip(label->toolTip()), paths[i]);
        }
    }
}

void TestDetaliiForm::disablesMainWindowUntilClosed_data()
{
    QTest::addColumn<bool>("escape"); // else the frame's close button

    QTest::newRow("frame's close button") << false;
    QTest::newRow("Esc") << true;
}

void TestDetaliiForm::disablesMainWindowUntilClosed()
{
    QFETCH(bool, escape);
    Fixture f;
    f.addLink(fullLink("a", "b", "c"));
    QCOMPARE(f.form.objectName(), QStringLiteral("detalii_form"));
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Detalii legatura"));
    QCOMPARE(f.form.size(), QSize(469, 96));
    QVERIFY(f.form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QStringList captions = {f.form.spSkinStdLabel1->text(), f.form.spSkinStdLabel2->text(),
                                  f.form.spSkinStdLabel3->text()};
    QCOMPARE(captions, (QStringList{"Director Kaldoria.EXE", "Director Baza de Date Kaldoria",
                                    "Director NETDIR"}));
    QCOMPARE(f.form.spSkinStdLabel2->geometry(), QRect(8, 35, 161, 21));

    f.form.open(Silver);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QCOMPARE(f.form.palette().color(QPalette::Window), Silver);
    QVERIFY(!f.mainWindow.isEnabled());
    QVERIFY(f.form.isEnabled());

    if (escape)
        QTest::keyClick(&f.form, Qt::Key_Escape);
    else
        f.form.windowHandle()->close();
    QTRY_VERIFY(!f.form.isVisible());
    QVERIFY(f.mainWindow.isEnabled());
}

void TestDetaliiForm::centredFirstThenWhereLeft()
{
    Fixture f;
    f.addLink(fullLink("a", "b", "c"));
    f.form.open(Blue);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    const QPoint centre = f.mainWindow.screen()->availableGeometry().center();
    QVERIFY((f.form.geometry().center() - centre).manhattanLength() <= 2);

    const QPoint left(37, 41);
    f.form.move(left);
    QTRY_COMPARE(f.form.pos(), left);
    f.form.close();
    f.mainWindow.move(300, 200);

    f.form.open(Blue);
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QCOMPARE(f.form.pos(), left);
}

void TestDetaliiForm::emptyCatalogueStaysClosed()
{
    Fixture f;

    f.openGuarded(Blue);

    QCOMPARE(f.reports,
             QStringList{"VirtualTable1: Cannot perform this operation on an empty dataset."});
    QVERIFY(!f.form.isVisible());
    QVERIFY(f.mainWindow.isEnabled());
    QCOMPARE(f.table.state(), VirtualTable::State::Idle);
}

void TestDetaliiForm::absentFieldsShowEmpty()
{
    Fixture f;
    // As read from the line "Firma C;7.0;D:\C;" of the list file.
    Link shortLink = makeLink(QStringLiteral("7.0"), QStringLiteral("Firma C"));
    shortLink.setValue(Link::CaleBD, QStringLiteral("D:\\C"));
    f.addLink(shortLink);

    f.openGuarded(Blue);

    QVERIFY(f.reports.isEmpty());
    QVERIFY(f.form.isVisible());
    QCOMPARE(f.values(), (QStringList{"", "D:\\C", ""}));
}

QTEST_MAIN(TestDetaliiForm)
#include "tst_detaliiform.moc"
