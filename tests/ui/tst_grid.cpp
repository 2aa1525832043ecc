#include "MainFixture.h"

#include "catalogue/VirtualTable.h"
#include "ui/GridFilterProxy.h"
#include "ui/GridHeader.h"
#include "ui/TAddMod_form.h"
#include "ui/Tdetalii_form.h"

#include "RibbonCommand.h"

#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <limits>

namespace {

// Three links; the names let a filter keep the first and the last.
const QByteArray ThreeLinks = "A;1;a;b;c;\r\nB;2;a;b;c;\r\nA;3;a;b;c;\r\n";

QString currentVersion()
{
    const FieldValue value = Main_Form->VirtualTable1->fieldByName(u"Versiunea");
    return value.isNull() ? QStringLiteral("<none>") : value.toString();
}

// The version of the row the grid shows as focused, or "<none>".
QString focusedVersion()
{
    const QModelIndex current = Main_Form->cxGrid1->currentIndex();
    return current.isValid() ? current.siblingAtColumn(1).data().toString()
                             : QStringLiteral("<none>");
}

// The versions of the highlighted rows.
QStringList highlightedVersions()
{
    QStringList versions;
    for (const QModelIndex& index : Main_Form->cxGrid1->selectionModel()->selectedRows(1))
        versions << index.data().toString();
    return versions;
}

QStringList catalogueVersions()
{
    QStringList versions;
    const VirtualTable* table = Main_Form->VirtualTable1;
    for (int row = 0; row < table->recordCount(); ++row)
        versions << table->link(row).value(Link::Versiunea).value_or(QString());
    return versions;
}

QPoint rowCentre(int row)
{
    QTableView* grid = Main_Form->cxGrid1;
    return grid->visualRect(grid->model()->index(row, 2)).center();
}

void showMain()
{
    Main_Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Main_Form));
    QApplication::setActiveWindow(Main_Form);
}

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ------------------------------------------------------------ current row and highlight

    // Whatever the user does with the mouse or keys in the grid, the highlighted row, the
    // grid's focused row and the catalogue's current link stay one and the same.
    void highlightFollowsTheCurrentLink_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("current");
        QTest::newRow("click below the rows") << "click-empty"
                                              << "2";
        QTest::newRow("right-click below the rows") << "right-click-empty"
                                                    << "2";
        QTest::newRow("ctrl+click on the current row") << "ctrl-click"
                                                       << "2";
        QTest::newRow("ctrl+space") << "ctrl-space"
                                    << "2";
        QTest::newRow("click on another row") << "click-row"
                                              << "3";
        QTest::newRow("arrow down") << "down"
                                    << "3";
    }
    void highlightFollowsTheCurrentLink()
    {
        QFETCH(QString, action);
        QFETCH(QString, current);
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), ThreeLinks);
        f.start();
        showMain();
        QWidget* viewport = Main_Form->cxGrid1->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(1));
        QCOMPARE(currentVersion(), QStringLiteral("2"));

        const QPoint below(rowCentre(2).x(), viewport->height() - 5);
        QVERIFY(!Main_Form->cxGrid1->indexAt(below).isValid());
        if (action == QLatin1String("click-empty")) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
        } else if (action == QLatin1String("right-click-empty")) {
            QTest::mouseClick(viewport, Qt::RightButton, {}, below);
            Main_Form->dxRibbonPopupMenu1->hide();
        } else if (action == QLatin1String("ctrl-click")) {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, rowCentre(1));
        } else if (action == QLatin1String("ctrl-space")) {
            QTest::keyClick(Main_Form->cxGrid1, Qt::Key_Space, Qt::ControlModifier);
        } else if (action == QLatin1String("click-row")) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, rowCentre(2));
        } else {
            QTest::keyClick(Main_Form->cxGrid1, Qt::Key_Down);
        }

        QCOMPARE(currentVersion(), current);
        QCOMPARE(focusedVersion(), current);
        QCOMPARE(highlightedVersions(), QStringList{current});
    }

    // A filter that hides the current link moves the current link to a row that is shown, and
    // the commands act on that row.
    void hiddenCurrentLinkFollowsTheShownRows()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), ThreeLinks);
        f.start();
        showMain();
        Main_Form->VirtualTable1->setCurrentRow(1);
        QCOMPARE(currentVersion(), QStringLiteral("2"));

        Main_Form->DataSource1->setColumnFilter(2, QStringLiteral("A"));
        QVERIFY(currentVersion() != QLatin1String("2"));
        QCOMPARE(focusedVersion(), currentVersion());
        QCOMPARE(highlightedVersions(), QStringList{currentVersion()});

        const QString shown = currentVersion();
        f.nextAnswers << SkinMessageBox::Result::Yes;
        Main_Form->dxBarButton15->trigger();
        QVERIFY(!catalogueVersions().contains(shown));
        QVERIFY(catalogueVersions().contains(QStringLiteral("2")));
        // The one shown row left is current and highlighted.
        QCOMPARE(Main_Form->cxGrid1->model()->rowCount(), 1);
        QCOMPARE(focusedVersion(), currentVersion());
        QCOMPARE(highlightedVersions(), QStringList{currentVersion()});

        // Dropping the filter keeps the link the user last saw as chosen.
        const QString before = currentVersion();
        Main_Form->DataSource1->clearFilters();
        QCOMPARE(currentVersion(), before);
        QCOMPARE(highlightedVersions(), QStringList{before});
    }

    // With filters that hide every link, no command acts on a link: nothing is asked, deleted,
    // opened or launched.
    void commandsIgnoreHiddenLinks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Delete key") << "delete-key";
        QTest::newRow("Ctrl+Delete") << "ctrl-delete-key";
        QTest::newRow("Sterge legatura Kaldoria") << "dxBarButtonReplace";
        QTest::newRow("Sterge") << "dxBarButton15";
        QTest::newRow("Modifica") << "Modifica1";
        QTest::newRow("Vizualizare legatura Kaldoria") << "dxBarButton9";
        QTest::newRow("Intrare") << "dxBarLargeButton1";
        QTest::newRow("double-click") << "double-click";
    }
    void commandsIgnoreHiddenLinks()
    {
        QFETCH(QString, command);
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), ThreeLinks);
        f.start();
        showMain();
        Main_Form->VirtualTable1->setCurrentRow(1);
        Main_Form->DataSource1->setColumnFilter(2, QStringLiteral("nobody"));
        QCOMPARE(Main_Form->cxGrid1->model()->rowCount(), 0);
        QCOMPARE(highlightedVersions(), QStringList());
        QCOMPARE(focusedVersion(), QStringLiteral("<none>"));

        f.nextAnswers << SkinMessageBox::Result::Ok << SkinMessageBox::Result::Yes;
        Main_Form->cxGrid1->setFocus();
        if (command == QLatin1String("delete-key"))
            QTest::keyClick(Main_Form->cxGrid1, Qt::Key_Delete);
        else if (command == QLatin1String("ctrl-delete-key"))
            QTest::keyClick(Main_Form->cxGrid1, Qt::Key_Delete, Qt::ControlModifier);
        else if (command == QLatin1String("double-click"))
            QTest::mouseDClick(Main_Form->cxGrid1->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        else
            Main_Form->findChild<RibbonCommand*>(command)->trigger();

        QCOMPARE(f.messages, QStringList());
        QCOMPARE(f.reports, QStringList());
        QCOMPARE(catalogueVersions(), (QStringList{"1", "2", "3"}));
        QVERIFY(!AddMod_form->isVisible());
        QVERIFY(!detalii_form->isVisible());
        QVERIFY(Main_Form->lastLaunch() == nullptr);
        QVERIFY(Main_Form->isEnabled());
    }

    // Once a row shows again, the Delete key asks about that row and deletes it.
    void deleteKeyActsOnTheShownRow()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), ThreeLinks);
        f.start();
        showMain();
        Main_Form->VirtualTable1->setCurrentRow(1);
        Main_Form->DataSource1->setColumnFilter(1, QStringLiteral("3"));
        QCOMPARE(focusedVersion(), QStringLiteral("3"));
        f.nextAnswers << SkinMessageBox::Result::Ok;
        QTest::keyClick(Main_Form->cxGrid1, Qt::Key_Delete);
        QCOMPARE(f.messages, QStringList{QStringLiteral("Confirm | Delete record?")});
        QCOMPARE(catalogueVersions(), (QStringList{"1", "2"}));
    }
    // ------------------------------------------------------------ header drop-down buttons

    // Each filterable header draws its drop-down button exactly where a click opens it: the
    // button's frame runs along the click area's edge, and the button holds a glyph.
    void filterButtonsAreDrawnWhereTheyAnswer()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), ThreeLinks);
        f.start();
        showMain();
        auto* header = qobject_cast<GridHeader*>(Main_Form->cxGrid1->horizontalHeader());
        QVERIFY(header);
        QVERIFY(header->filterButtonRect(0).isEmpty());
        const QImage image = header->viewport()->grab().toImage();
        for (int column : {1, 2}) {
            const QRect button = header->filterButtonRect(column);
            QVERIFY2(button.width() >= 12 && button.height() >= 12,
                     qPrintable(QString::number(column)));
            const QRgb frame = image.pixel(button.topLeft());
            for (int x = button.left(); x <= button.right(); ++x) {
                QCOMPARE(image.pixel(x, button.top()), frame);
                QCOMPARE(image.pixel(x, button.bottom()), frame);
            }
            for (int y = button.top(); y <= button.bottom(); ++y) {
                QCOMPARE(image.pixel(button.left(), y), frame);
                QCOMPARE(image.pixel(button.right(), y), frame);
            }
            // The frame stands out from the section just outside it.
            QVERIFY(image.pixel(button.left() - 1, button.center().y()) != frame);
            // The glyph: something in the middle differs from the button's face.
            const QRgb face = image.pixel(button.left() + 2, button.top() + 2);
            int glyph = 0;
            for (int y = button.top() + 2; y < button.bottom() - 1; ++y)
                for (int x = button.left() + 2; x < button.right() - 1; ++x)
                    glyph += image.pixel(x, y) != face;
            QVERIFY2(
                glyph >= 6,
                qPrintable(QStringLiteral("column %1: %2 glyph pixels").arg(column).arg(glyph)));
        }
    }

    // The sort mark gets room of its own: it never covers the caption, which shows whole.
    void sortMarkKeepsClearOfTheCaption_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("ascending") << int(Qt::AscendingOrder);
        QTest::newRow("descending") << int(Qt::DescendingOrder);
    }

    void sortMarkKeepsClearOfTheCaption()
    {
        QFETCH(int, order);
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), ThreeLinks);
        f.start();
        showMain();
        QTableView* grid = Main_Form->cxGrid1;
        auto* header = qobject_cast<GridHeader*>(grid->horizontalHeader());
        QVERIFY(header);
        auto* proxy = qobject_cast<GridFilterProxy*>(grid->model());
        QVERIFY(proxy);
        // The same columns with captions the test chooses: the caption alone, the mark alone.
        QStandardItemModel captions(0, 3);
        proxy->setSourceModel(&captions);
        const auto section = [&] {
            return QRect(header->sectionViewportPosition(1), 0, header->sectionSize(1),
                         header->viewport()->height());
        };
        const auto draw = [&](const QString& caption, int sortColumn) {
            captions.setHorizontalHeaderLabels({QString(), caption, QStringLiteral("Denumire")});
            header->setSortIndicator(sortColumn, Qt::SortOrder(order));
            return header->viewport()->grab().toImage().copy(section());
        };
        // The columns of the pixels that differ between two drawings.
        const auto differing = [](const QImage& a, const QImage& b) {
            int left = std::numeric_limits<int>::max();
            int right = -1;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            return std::pair{left, right};
        };
        const QString caption = QStringLiteral("Versiunea");
        const QImage markedCaption = draw(caption, 1);
        const QImage markAlone = draw(QString(), 1);
        const QImage nothing = draw(QString(), 2);
        const QImage captionAlone = draw(caption, 2);

        const auto [textLeft, textRight] = differing(markedCaption, markAlone);
        const auto [markLeft, markRight] = differing(markAlone, nothing);
        QVERIFY2(textRight >= 0 && markRight >= 0,
                 qPrintable(QStringLiteral("caption drawn to x=%1, mark to x=%2")
                                .arg(textRight)
                                .arg(markRight)));
        QVERIFY2(textRight < markLeft,
                 qPrintable(QStringLiteral("caption to x=%1, mark from x=%2 in a section of %3")
                                .arg(textRight)
                                .arg(markLeft)
                                .arg(section().width())));
        QVERIFY(markRight < header->filterButtonRect(1).left() - section().left());
        // The whole caption: as wide as where no mark is drawn.
        const auto [plainLeft, plainRight] = differing(captionAlone, nothing);
        QCOMPARE(textRight - textLeft, plainRight - plainLeft);
        proxy->setSourceModel(Main_Form->VirtualTable1);
    }

    // A click inside the button, up to its edges, opens the drop-down; a click just beside it
    // sorts by the column instead.
    void buttonClickArea_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("opensMenu");
        QTest::newRow("centre") << "centre" << true;
        QTest::newRow("top-left corner") << "top-left" << true;
        QTest::newRow("bottom-right corner") << "bottom-right" << true;
        QTest::newRow("left of the button") << "left-outside" << false;
        QTest::newRow("caption") << "caption" << false;
    }
    void buttonClickArea()
    {
        QFETCH(QString, where);
        QFETCH(bool, opensMenu);
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), ThreeLinks);
        f.start();
        showMain();
        auto* header = qobject_cast<GridHeader*>(Main_Form->cxGrid1->horizontalHeader());
        const QRect button = header->filterButtonRect(2);
        QPoint at = button.center();
        if (where == QLatin1String("top-left"))
            at = button.topLeft();
        else if (where == QLatin1String("bottom-right"))
            at = button.bottomRight();
        else if (where == QLatin1String("left-outside"))
            at = QPoint(button.left() - 1, button.center().y());
        else if (where == QLatin1String("caption"))
            at = QPoint(header->sectionViewportPosition(2) + 20, button.center().y());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu != nullptr, opensMenu);
        QCOMPARE(header->sortIndicatorSection() == 2, !opensMenu);
        if (menu)
            menu->close();
    }

    // Choosing a value in the drop-down filters the grid and marks the header; "(All)" shows
    // every row again and drops the mark. Only the filtered column's button changes.
    void activeFilterIsMarked()
    {
        MainFixture f;
        f.writeFile(QStringLiteral("Setup.dat"), ThreeLinks);
        f.start();
        showMain();
        auto* header = qobject_cast<GridHeader*>(Main_Form->cxGrid1->horizontalHeader());
        const auto buttonImage = [header](int column) {
            return header->viewport()->grab().toImage().copy(header->filterButtonRect(column));
        };
        const QImage plainName = buttonImage(2);
        const QImage plainVersion = buttonImage(1);
        QCOMPARE(plainName.size(), plainVersion.size());

        const auto choose = [header](const QString& caption) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              header->filterButtonRect(2).center());
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions())
                if (action->text() == caption)
                    chosen = action;
            QVERIFY2(chosen, qPrintable(caption));
            chosen->trigger();
            menu->close();
        };

        choose(QStringLiteral("A"));
        QCOMPARE(Main_Form->cxGrid1->model()->rowCount(), 2);
        QVERIFY(buttonImage(2) != plainName);
        QCOMPARE(buttonImage(1), plainVersion);

        choose(QStringLiteral("(All)"));
        QCOMPARE(Main_Form->cxGrid1->model()->rowCount(), 3);
        QCOMPARE(buttonImage(2), plainName);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
