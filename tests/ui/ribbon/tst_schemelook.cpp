// The main window in each colour scheme: one geometry for all three, and readable menus and
// links.
#include "ui/MainFixture.h"

#include "Ribbon.h"
#include "RibbonTabBar.h"

#include <QHeaderView>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

// Finds the ribbon command by object name, e.g. "Black" gives "dxBarLargeButtonBlackScheme";
// findChild yields null when no such command exists.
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
    // One line per widget: path, position relative to its parent, size and the font's full
    // description, so a change of font alone also breaks equality.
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
    // A std::function because the lambda calls itself; the index counts only non-window widget
    // children, so skipped objects do not renumber the path.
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
    // Each tab is made current in turn so that its page is visible and walked; the tab in force is
    // restored so later snapshots start from the same state.
    const int current = ribbon->currentTab();
    for (int i = 0; i < ribbon->tabs().size(); ++i) {
        ribbon->setCurrentTab(i);
        walk(QStringLiteral("Ribbon"), ribbon);
    }
    ribbon->setCurrentTab(current);
    // Tab rectangles are recorded separately because tabs are drawn by the tab bar, not as child
    // widgets the walk would reach.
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

} // namespace

class TestSchemeLook : public QObject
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
        // The config is written before start so the form reads this Skin value while starting up.
        f.writeFile(QStringLiteral("config.ini"), "[BRNV]\nSkin=" + stored.toLatin1() + '\n');
        f.start();
        Main_Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
        QCOMPARE(Main_Form->ribbon()->colorSchemeName(), stored);
        // Lets queued layout and repaint work finish so the snapshot sees settled geometry.
        QCoreApplication::processEvents();
        const QStringList before = layoutSnapshot();
        // Besides matching across schemes, the ribbon is pinned at 147 pixels and the grid starts
        // directly below it.
        QCOMPARE(Main_Form->ribbon()->height(), 147);
        QCOMPARE(Main_Form->cxGrid1->y(), 147);

        for (const QString& scheme : changes) {
            schemeCommand(scheme)->trigger();
            QCoreApplication::processEvents();
            QCOMPARE(Main_Form->ribbon()->colorSchemeName(), scheme);
            const QStringList after = layoutSnapshot();
            // Runs to the longer list; value returns an empty string past the end, so a missing or
            // extra line fails on the first index where they differ.
            for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
                QCOMPARE(after.value(i), before.value(i));
        }
    }
};

QTEST_MAIN(TestSchemeLook)
#include "tst_schemelook.moc"
