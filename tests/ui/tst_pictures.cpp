// The pictures the program loads are PNG files rendered from the SVG files at
// build time. They must show exactly what Qt's SVG engine draws from the same
// files, and the windows must ask only for sizes that were rendered.

#include "MainFixture.h"

#include "Ribbon.h"
#include "ui/Pictures.h"
#include "ui/TAboutBox.h"
#include "ui/TAddMod_form.h"

#include <QApplication>
#include <QDirIterator>
#include <QMenu>
#include <QStyle>
#include <QStyleOption>
#include <QtTest>

namespace {
const QString SourceFolder = QStringLiteral(STARTORA_SOURCE_ICONS);

QImage svgImage(const QString& name, int pixels, QIcon::Mode mode = QIcon::Normal)
{
    return QIcon(SourceFolder + u'/' + name + QStringLiteral(".svg"))
        .pixmap(QSize(pixels, pixels), 1.0, mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage pictureImage(const QString& name, int pixels, QIcon::Mode mode = QIcon::Normal)
{
    return Pictures::icon(name)
        .pixmap(QSize(pixels, pixels), 1.0, mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everySvgIsRendered();
    void renderedPicturesMatchTheSvg_data();
    void renderedPicturesMatchTheSvg();
    void disabledLookComesFromTheStyle();
    void sizesNotRenderedAreScaledAndNoted();
    void windowsDrawOnlyRenderedSizes();
    void iconOffersItsRenderedSizes();
};

void TestPictures::everySvgIsRendered()
{
    const QStringList svgs = QDir(SourceFolder).entryList({QStringLiteral("*.svg")});
    QVERIFY(!svgs.isEmpty());
    const QStringList rendered = QDir(QStringLiteral(":/icons")).entryList();
    for (const QString& svg : svgs) {
        const QString prefix = svg.chopped(4) + u'-';
        const bool found = std::any_of(rendered.begin(), rendered.end(),
                                       [&](const QString& png) { return png.startsWith(prefix); });
        QVERIFY2(found, qPrintable(svg + QStringLiteral(" has no rendered picture")));
    }
}

void TestPictures::renderedPicturesMatchTheSvg_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    const QStringList rendered =
        QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.png")});
    QVERIFY(!rendered.isEmpty());
    for (const QString& png : rendered) {
        const qsizetype dash = png.lastIndexOf(u'-');
        const QString name = png.left(dash);
        const int pixels = png.mid(dash + 1).chopped(4).toInt();
        QTest::newRow(qPrintable(png)) << name << pixels;
    }
}

void TestPictures::renderedPicturesMatchTheSvg()
{
    QFETCH(QString, name);
    QFETCH(int, pixels);
    const QImage expected = svgImage(name, pixels);
    QVERIFY(!expected.isNull());
    QCOMPARE(pictureImage(name, pixels), expected);
}

void TestPictures::disabledLookComesFromTheStyle()
{
    // A disabled ribbon button greys its picture as it did with the SVG engine.
    for (const QString& name : {QStringLiteral("add-link"), QStringLiteral("qat-below")}) {
        const QImage disabled = pictureImage(name, 32, QIcon::Disabled);
        QVERIFY(disabled != pictureImage(name, 32));
        QCOMPARE(disabled, svgImage(name, 32, QIcon::Disabled));
    }
}

void TestPictures::sizesNotRenderedAreScaledAndNoted()
{
    const QStringList before = Pictures::missedSizes();
    const QPixmap scaled = Pictures::pixmap(QStringLiteral("exit"), 24, 1.0);
    QCOMPARE(scaled.size(), QSize(24, 24));
    QCOMPARE(Pictures::missedSizes(), before + QStringList{QStringLiteral("exit@24")});
    // A 2x screen asks for twice the pixels; the pixmap keeps its logical size.
    const QPixmap sharp = Pictures::pixmap(QStringLiteral("exit"), 32, 2.0);
    QCOMPARE(sharp.size(), QSize(64, 64));
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(32, 32));
    QCOMPARE(Pictures::missedSizes().size(), before.size() + 1);
    QVERIFY(Pictures::pixmap(QStringLiteral("no-such-picture"), 16, 1.0).isNull());
}

void TestPictures::windowsDrawOnlyRenderedSizes()
{
    MainFixture fixture;
    fixture.start();
    const QStringList before = Pictures::missedSizes();
    Main_Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
    auto* ribbon = Main_Form->findChild<Ribbon*>();
    QVERIFY(ribbon);
    for (int tab = 0; tab < 3; ++tab) {
        ribbon->setCurrentTab(tab);
        Main_Form->grab();
    }
    // Disabled pictures too: the toolbar position buttons grey out with the toolbar.
    ribbon->setCurrentTab(1);
    Main_Form->findChild<QAction*>(QStringLiteral("dxBarLargeButton10"))->trigger();
    Main_Form->grab();
    ribbon->applicationMenu()->adjustSize();
    ribbon->applicationMenu()->grab();
    auto* popup = Main_Form->findChild<QMenu*>(QStringLiteral("dxRibbonPopupMenu1"));
    QVERIFY(popup);
    popup->adjustSize();
    popup->grab();
    AboutBox->adjustSize();
    AboutBox->grab();
    AddMod_form->adjustSize();
    AddMod_form->grab();
    QCOMPARE(Pictures::missedSizes(), before);
}

// A window system that picks its sizes from the icon (the X11 window icon) asks for rendered
// ones only, and nothing is scaled at each start.
void TestPictures::iconOffersItsRenderedSizes()
{
    const QIcon icon = Pictures::icon(QStringLiteral("app-logo"));
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}}));
    const QStringList before = Pictures::missedSizes();
    for (const QSize& size : icon.availableSizes())
        QCOMPARE(icon.pixmap(size, 1.0).size(), size);
    QCOMPARE(Pictures::missedSizes(), before);
    QVERIFY(Pictures::icon(QStringLiteral("no-such-picture")).availableSizes().isEmpty());
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
