/*
 * Exercises the about box: its fixed texts and geometry, the background colour handed to each call
 * of open, the position kept between openings, hiding by Close, Esc or the window's own close, the
 * link handing its address to the Shell, and the link's colour under the pointer. RecordingShell
 * is installed as the Shell instance so that link clicks are collected as strings instead of
 * reaching the system. pixelsOf counts near-matching pixels in a grab of a label, so colour checks
 * do not depend on exact antialiasing.
 */
#include "core/AppInfo.h"
#include "core/Shell.h"
#include "ui/TAboutBox.h"

#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

// Background colours passed to open, standing for the scheme in force when the box is opened.
const QColor Blue(164, 195, 235);
const QColor Black(105, 105, 105);

// Stands in for the Shell: open keeps each target in call order and always reports success.
class RecordingShell : public Shell
{
public:
    bool open(const QString& target) override
    {
        opened << target;
        return true;
    }
    QStringList opened;
};

// Pixels of the label drawn in a colour close to the given one.
int pixelsOf(QLabel* label, const QColor& colour)
{
    // A pixel counts when the summed absolute RGB differences are under 60; for Blue
    // (164,195,235), a pixel (150,190,230) gives 14+5+5 = 24 and counts, while (105,105,105) gives
    // 59+90+130 = 279 and does not.
    const QImage image = label->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void contents();
    void colourIsTakenAtEachOpening();
    void reopensWhereLeft();
    void closeButtonAndEscHide_data();
    void closeButtonAndEscHide();
    void linkOpensItsAddress_data();
    void linkOpensItsAddress();
    void linkTurnsLinkColouredUnderPointer();
};

void TestAboutBox::contents()
{
    TAboutBox box;
    QCOMPARE(box.objectName(), QStringLiteral("AboutBox"));
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    QCOMPARE(box.size(), QSize(298, 206));
    QCOMPARE(box.spSkinLabel1->text(), QStringLiteral("Product Name Startora"));
    QCOMPARE(box.spSkinLabel2->text(), QStringLiteral("Version:"));
    QCOMPARE(box.spSkinLabel4->geometry(), QRect(224, 48, 41, 21));
    QCOMPARE(box.spPngImageView1->geometry(), QRect(24, 11, 48, 48));
    QCOMPARE(box.spSkinButton2->text(), QStringLiteral("Close"));
    QCOMPARE(box.spSkinButton2->geometry(), QRect(207, 173, 75, 25));

    // The version shown is the version the check compares.
    QCOMPARE(box.versionText(), QStringLiteral("2.02"));
    // Ties the displayed text to the same constant the version check uses, so the two cannot drift
    // apart.
    QCOMPARE(box.versionText(), AppInfo::OwnVersion);
}

void TestAboutBox::colourIsTakenAtEachOpening()
{
    QWidget mainWindow;
    mainWindow.show();
    // An empty address; the box is parented to the main window but opened modeless.
    TAboutBox box(QString(), &mainWindow);

    box.open(Blue);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.palette().color(QPalette::Window), Blue);
    QCOMPARE(box.spPngImageView1->pixmap().deviceIndependentSize(), QSizeF(48, 48));
    QTest::mouseClick(box.spSkinButton2, Qt::LeftButton);
    QVERIFY(box.isHidden());

    // The scheme changed to Black while the box was closed.
    box.open(Black);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The colour is checked both in the palette and in painted pixels, since a palette without
    // autoFillBackground would not reach the screen.
    QCOMPARE(box.palette().color(QPalette::Window), QColor(105, 105, 105));
    QVERIFY(box.autoFillBackground());
    // Grabs a 10x10 patch at box point (5,150); pixel (2,2) in it is box point (7,152).
    const QImage drawn = box.grab(QRect(5, 150, 10, 10)).toImage();
    QCOMPARE(drawn.pixelColor(2, 2), QColor(105, 105, 105));

    // Opened again while open: it stays open and takes the colour of this opening.
    box.open(Blue);
    QVERIFY(box.isVisible());
    QCOMPARE(box.palette().color(QPalette::Window), Blue);

    // Modeless: the main window stays usable.
    QVERIFY(mainWindow.isEnabled());
    QVERIFY(!box.isModal());
}

void TestAboutBox::reopensWhereLeft()
{
    QWidget mainWindow;
    mainWindow.setGeometry(10, 10, 500, 400);
    mainWindow.show();
    TAboutBox box(QString(), &mainWindow);

    box.open(Blue);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint centre = mainWindow.screen()->availableGeometry().center();
    // Centred on the screen's available area, not on the main window, with 2 pixels allowed for
    // rounding of odd sizes.
    QVERIFY((box.geometry().center() - centre).manhattanLength() <= 2);

    const QPoint left(61, 73);
    box.move(left);
    // Polls because the move reaches the window through the windowing system and may land later.
    QTRY_COMPARE(box.pos(), left);
    box.windowHandle()->close(); // the caption's close button hides it as "Close" does
    QTRY_VERIFY(box.isHidden());

    box.open(Black);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // A plain compare: the reopened box must not be re-centred.
    QCOMPARE(box.pos(), left);
}

void TestAboutBox::closeButtonAndEscHide_data()
{
    QTest::addColumn<QString>("way");

    QTest::newRow("Close") << "Close";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("Esc on the link") << "Esc on the link";
}

void TestAboutBox::closeButtonAndEscHide()
{
    QFETCH(QString, way);
    QWidget mainWindow;
    mainWindow.show();
    TAboutBox box(QStringLiteral("https://www.example.com/"), &mainWindow);
    box.open(Blue);
    // Waits for activation, not just exposure, so key events reach a focused widget inside the
    // box.
    QVERIFY(QTest::qWaitForWindowActive(&box));

    if (way == QStringLiteral("Close")) {
        QTest::mouseClick(box.spSkinButton2, Qt::LeftButton);
    } else {
        QWidget* target = box.spSkinButton2;
        if (way == QStringLiteral("Esc on the link")) {
            box.spSkinLinkLabel1->setFocus();
            target = box.spSkinLinkLabel1;
        }
        // Esc goes to the Close button or to the focused link label; the label row checks that the
        // label does not keep the key for itself.
        QTest::keyClick(target, Qt::Key_Escape);
    }
    QTRY_VERIFY(box.isHidden());
    QVERIFY(mainWindow.isEnabled());
}

void TestAboutBox::linkOpensItsAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("web site") << "https://www.example.com/"
                              << "www.example.com" << QStringList{"https://www.example.com/"};
    QTest::newRow("page") << "https://www.example.com/kaldoria/"
                          << "www.example.com/kaldoria"
                          << QStringList{"https://www.example.com/kaldoria/"};
    // With no address the label shows nothing and a click opens nothing.
    QTest::newRow("no address") << ""
                                << "" << QStringList{};
}

void TestAboutBox::linkOpensItsAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, shown);
    QFETCH(QStringList, opened);

    RecordingShell shell;
    // The box calls whatever instance is installed, so the recorder must be in place before the
    // click and removed before it goes out of scope.
    Shell::setInstance(&shell);
    TAboutBox box(address);
    box.open(Blue);
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    QCOMPARE(box.spSkinLinkLabel1->text(), shown);
    // A full click follows, then a press released at (-5,-5) outside the label; each row expects
    // at most one target, so only the first may open anything.
    QTest::mouseClick(box.spSkinLinkLabel1, Qt::LeftButton);
    // A press that ends outside the label is not a click.
    QTest::mousePress(box.spSkinLinkLabel1, Qt::LeftButton);
    QTest::mouseRelease(box.spSkinLinkLabel1, Qt::LeftButton, {}, QPoint(-5, -5));
    Shell::setInstance(nullptr);

    QCOMPARE(shell.opened, opened);
    // Opening the link leaves the box showing.
    QVERIFY(box.isVisible());
}

void TestAboutBox::linkTurnsLinkColouredUnderPointer()
{
    TAboutBox box(QStringLiteral("https://www.example.com/"));
    box.open(Blue);
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLabel* link = box.spSkinLinkLabel1;
    // Either an underlined font or an underline rule in the style sheet satisfies the link look.
    QVERIFY(link->font().underline() || link->styleSheet().contains(QStringLiteral("underline")));
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    const QColor linkColour = box.palette().color(QPalette::Link);
    // The link colour must be bluish, and before any hover no pixel of the label may be near it.
    QVERIFY(linkColour.blue() > linkColour.red() && linkColour.blue() > linkColour.green());
    QCOMPARE(pixelsOf(link, linkColour), 0);

    // Local and window positions are both (5,5) within the label; the global one is mapped from
    // it, so the label sees a pointer inside itself without real mouse movement.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(link->mapToGlobal(QPoint(5, 5))));
    QCoreApplication::sendEvent(link, &enter);
    // More than 10 pixels in the link colour means the text itself turned link coloured, not stray
    // antialiased edges.
    QVERIFY(pixelsOf(link, linkColour) > 10);

    QEvent leave(QEvent::Leave);
    // After the pointer leaves, the label must return to its plain colour with no link-coloured
    // pixels.
    QCoreApplication::sendEvent(link, &leave);
    QCOMPARE(pixelsOf(link, linkColour), 0);
}

QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
