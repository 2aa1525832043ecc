// The main window in each colour scheme: one geometry for all three, and readable menus and
// links.
#include "ui/MainFixture.h"

#include "ui/MainStatusBar.h"
#include "ui/Scheme.h"
#include "ui/TAboutBox.h"

#include "Ribbon.h"
#include "RibbonTabBar.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

RibbonCommand* schemeCommand(const QString& scheme)
{
    return Main_Form->findChild<RibbonCommand*>(
        QStringLiteral("dxBarLargeButton%1Scheme").arg(scheme));
}

// Where everything of the main window sits and which font it draws with; the
// grid's and the ribbon's widgets by their place in the tree, so that any shift shows.
QStringList layoutSnapshot()
{
    QStringList lines;
    const auto describe = [&lines](const QString& path, const QWidget* w) {
        QRect g = w->geometry();
        lines << QStringLiteral("%1 %2,%3 %4x%5 %6")
                     .arg(path)
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(w->font().toString());
    };
    std::function<void(const QString&, const QWidget*)> walk = [&](const QString& path,
                                                                   const QWidget* w) {
        // A hidden widget's geometry is only settled when it is shown.
        if (!w->isVisible())
            return;
        describe(path, w);
        int index = 0;
        for (const QObject* child : w->children()) {
            if (const auto* cw = qobject_cast<const QWidget*>(child); cw && !cw->isWindow())
                walk(path + u'/' + QString::number(index++) + u':' +
                         QString::fromLatin1(cw->metaObject()->className()),
                     cw);
        }
    };
    Ribbon* ribbon = Main_Form->ribbon();
    const int current = ribbon->currentTab();
    for (int i = 0; i < ribbon->tabs().size(); ++i) {
        ribbon->setCurrentTab(i);
        walk(QStringLiteral("Ribbon"), ribbon);
    }
    ribbon->setCurrentTab(current);
    const auto* bar = Main_Form->ribbon()->findChild<RibbonTabBar*>();
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        lines << QStringLiteral("tab %1 %2,%3 %4x%5")
                     .arg(i)
                     .arg(tab.x())
                     .arg(tab.y())
                     .arg(tab.width())
                     .arg(tab.height());
    }
    describe(QStringLiteral("cxGrid1"), Main_Form->cxGrid1);
    describe(QStringLiteral("header"), Main_Form->cxGrid1->horizontalHeader());
    describe(QStringLiteral("dxStatusBar"), Main_Form->dxStatusBar);
    return lines;
}

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a strip of a picture shows: its ground, read down a column where nothing is written
// (a gradient gives several colours), and its text, the colour that stands out most from
// the ground. The contrast is the weakest of the text against any colour of the ground.
struct TextOnGround
{
    QList<QColor> ground;
    QColor text;
    double ratio = 0;

    QString describe() const
    {
        QStringList names;
        for (const QColor& c : ground)
            names << c.name();
        names.removeDuplicates();
        return QStringLiteral("text %1 on %2: %3:1")
            .arg(text.name(), names.join(u' '))
            .arg(ratio, 0, 'f', 2);
    }
};

TextOnGround measure(const QImage& image, const QRect& textArea, int groundColumn)
{
    TextOnGround m;
    for (int y = textArea.top() + 2; y <= textArea.bottom() - 2; ++y)
        m.ground << image.pixelColor(groundColumn, y);
    const QColor middle = m.ground.at(m.ground.size() / 2);
    double best = 0;
    for (int y = textArea.top(); y <= textArea.bottom(); ++y) {
        for (int x = textArea.left(); x <= textArea.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (const double r = contrast(c, middle); r > best) {
                best = r;
                m.text = c;
            }
        }
    }
    m.ratio = 100;
    for (const QColor& g : std::as_const(m.ground))
        m.ratio = std::min(m.ratio, contrast(m.text, g));
    return m;
}

// Whether a scheme is a dark one, by the ground of its dialogs.
bool darkScheme(const QString& scheme)
{
    return Schemes::forStoredValue(scheme).dialog.lightness() < 128;
}

void useScheme(const QString& scheme)
{
    schemeCommand(scheme)->trigger();
    QCoreApplication::processEvents();
}

} // namespace

class TestMainLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometryIsTheSameInEveryScheme_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("changes");
        // Each start scheme, then every scheme in turn, the one in force included.
        QTest::newRow("Blue") << "Blue" << QStringList{"Black", "Silver", "Blue", "Blue"};
        QTest::newRow("Black") << "Black" << QStringList{"Blue", "Silver", "Black", "Black"};
        QTest::newRow("Silver") << "Silver" << QStringList{"Silver", "Black", "Blue", "Silver"};
    }
    void geometryIsTheSameInEveryScheme()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, changes);
        MainFixture f;
        f.writeFile(QStringLiteral("config.ini"), "[BRNV]\nSkin=" + stored.toLatin1() + '\n');
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QVERIFY(Main_Form->ribbon()->colors() == Schemes::forStoredValue(stored).ribbon);
        QCoreApplication::processEvents();
        const QStringList before = layoutSnapshot();
        QCOMPARE(Main_Form->ribbon()->height(), 147);
        QCOMPARE(Main_Form->cxGrid1->y(), 147);

        for (const QString& scheme : changes) {
            schemeCommand(scheme)->trigger();
            QCoreApplication::processEvents();
            QVERIFY(Main_Form->ribbon()->colors() == Schemes::forStoredValue(scheme).ribbon);
            const QStringList after = layoutSnapshot();
            for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
                QCOMPARE(after.value(i), before.value(i));
        }
    }

    // The update globes stand over the ribbon's groups in every layout of the ribbon, and
    // leave with the groups when the ribbon is minimised, never floating over the grid.
    void globesStayOnTheRibbon_data()
    {
        QTest::addColumn<QString>("option"); // a ribbon option command clicked first
        QTest::newRow("as designed") << "";
        QTest::newRow("system frame") << "dxBarLargeButton6";
        QTest::newRow("toolbar below") << "dxBarLargeButton9";
        QTest::newRow("toolbar hidden") << "dxBarLargeButton10";
    }
    void globesStayOnTheRibbon()
    {
        QFETCH(QString, option);
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        // Offline: the grey globe.
        QTRY_VERIFY(Main_Form->image5->isVisible());
        QVERIFY(!Main_Form->image4->isVisible());
        if (!option.isEmpty())
            Main_Form->findChild<RibbonCommand*>(option)->trigger();
        Ribbon* ribbon = Main_Form->ribbon();
        QTRY_VERIFY(Main_Form->image5->isVisible());
        QVERIFY(ribbon->geometry().contains(Main_Form->image5->geometry()));

        ribbon->setMinimized(true);
        QVERIFY(!Main_Form->image5->isVisible());
        QVERIFY(!Main_Form->image4->isVisible());
        // The grid has come up under the globes' place.
        QTRY_VERIFY(Main_Form->cxGrid1->geometry().intersects(QRect(669, 73, 33, 33)));

        ribbon->setMinimized(false);
        QVERIFY(Main_Form->image5->isVisible());
        QVERIFY(!Main_Form->image4->isVisible());
        QCOMPARE(Main_Form->image5->geometry(), QRect(669, 73, 33, 33));
    }

    // Every pop-up menu in the scheme's tone, its entries readable, plain and highlighted.
    void menusAreReadableInTheScheme_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("menu");
        for (const QString scheme : {"Blue", "Black", "Silver"}) {
            for (const QString menu : {"grid", "ribbon", "toolbar", "application"})
                QTest::addRow("%s %s", qPrintable(scheme), qPrintable(menu)) << scheme << menu;
        }
    }
    void menusAreReadableInTheScheme()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, menu);
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        useScheme(scheme);
        const QPoint at = Main_Form->mapToGlobal(QPoint(200, 250));

        if (menu == QLatin1String("application")) {
            RibbonApplicationMenu* appMenu = Main_Form->ribbon()->applicationMenu();
            Main_Form->ribbon()->showApplicationMenu();
            QVERIFY(QTest::qWaitForWindowExposed(appMenu));
            const QList<RibbonCommand*> entries = appMenu->largeItems() + appMenu->footerButtons();
            for (RibbonCommand* command : entries) {
                QAbstractButton* item = appMenu->itemFor(command);
                const QRect box(item->mapTo(appMenu, QPoint(0, 0)), item->size());
                // The caption, right of the picture.
                const int textLeft = appMenu->largeItems().contains(command) ? 44 : 26;
                for (const bool hovered : {false, true}) {
                    if (hovered)
                        QTest::mouseMove(appMenu->windowHandle(), box.center());
                    else
                        QTest::mouseMove(appMenu->windowHandle(), QPoint(1, 1));
                    QTRY_COMPARE(item->underMouse(), hovered);
                    const QImage image = appMenu->grab().toImage();
                    const TextOnGround m =
                        measure(image, box.adjusted(textLeft, 3, -3, -3), box.right() - 3);
                    QVERIFY2(m.ratio >= 4.5, qPrintable(command->text() + u' ' + m.describe()));
                    if (!hovered)
                        QCOMPARE(m.ground.first().lightness() < 128, darkScheme(scheme));
                }
            }
            appMenu->hide();
            return;
        }

        QMenu* popup = nullptr;
        int textLeft = 6;
        if (menu == QLatin1String("grid")) {
            popup = Main_Form->dxRibbonPopupMenu1;
            textLeft = 30; // the pictures stand in a column of their own
        } else if (menu == QLatin1String("ribbon")) {
            popup = Main_Form->ribbon()->contextMenuFor(Main_Form->dxBarButtonFind);
        } else {
            popup = Main_Form->ribbon()->contextMenuFor(nullptr);
        }
        popup->popup(at);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        for (QAction* action : popup->actions()) {
            if (action->isSeparator() || !action->isEnabled())
                continue;
            const QRect box = popup->actionGeometry(action);
            for (const bool highlighted : {false, true}) {
                popup->setActiveAction(highlighted ? action : nullptr);
                const QImage image = popup->grab().toImage();
                const TextOnGround m =
                    measure(image, box.adjusted(textLeft, 2, -2, -2), box.right() - 3);
                QVERIFY2(m.ratio >= 4.5, qPrintable(action->text() + u' ' + m.describe()));
                if (!highlighted)
                    QCOMPARE(m.ground.first().lightness() < 128, darkScheme(scheme));
            }
        }
        popup->hide();
    }

    // The About box's link reads on the box's ground, with the pointer on it or not.
    void aboutLinkIsReadable_data()
    {
        QTest::addColumn<QString>("scheme");
        for (const QString scheme : {"Blue", "Black", "Silver"})
            QTest::addRow("%s", qPrintable(scheme)) << scheme;
    }
    void aboutLinkIsReadable()
    {
        QFETCH(QString, scheme);
        MainFixture f;
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        useScheme(scheme);
        Main_Form->dxBarButton1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(AboutBox));
        QLabel* link = AboutBox->spSkinLinkLabel1;
        QVERIFY(!link->text().isEmpty());
        const QRect box(link->mapTo(AboutBox, QPoint(0, 0)), link->size());
        for (const bool hovered : {false, true}) {
            QEvent e(hovered ? QEvent::Enter : QEvent::Leave);
            QCoreApplication::sendEvent(link, &e);
            const QImage image = AboutBox->grab().toImage();
            const TextOnGround m = measure(image, box, box.right() - 1);
            QVERIFY2(m.ratio >= 4.5, qPrintable(m.describe()));
        }
        AboutBox->hide();
    }
};

QTEST_MAIN(TestMainLook)
#include "tst_mainlook.moc"
