/*
 * Tests VirtualTable, a read-only Qt item model that keeps links sorted by the label assigned
 * through the Versiunea field, ordered by a collator it is given. The helpers fill it in one load
 * and build a collator with settings it must override. The slots cover the sort order, the insert,
 * edit, post and cancel steps, and where the current row goes after each change. They also cover
 * refusals, which throw Error, field lookup by name in any letter case, and the columns. Many
 * slots attach QAbstractItemModelTester so that any breach of the model's signal contract fails
 * the test.
 */
#include "CatalogueTestHelpers.h"

#include "catalogue/VirtualTable.h"
#include "core/Errors.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTest>

namespace {

// A collator set up the wrong way round: the catalogue must override every one of these.
QCollator looseCollator()
{
    QCollator collator = englishCollator();
    // Each setting would break a row of order_data: case-insensitivity makes a equal to A,
    // ignoring punctuation compares "ab" with "ac", and numeric mode puts 8.5 before 10.1.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(true);
    collator.setNumericMode(true);
    return collator;
}

// The exact text Error::message() must carry when edit or delete meets an empty catalogue; its
// prefix is the table's objectName, checked in modelShape.
QString emptyCatalogueMessage()
{
    return QStringLiteral("VirtualTable1: Cannot perform this operation on an empty dataset");
}

// Each row named after its label, so that a name shows which link sits where.
void fill(VirtualTable& table, const QStringList& rowLabels)
{
    // Links are gathered first and handed over in one appendLinks call, so the table sees a load
    // rather than a run of posts; label "3" gets the name "n3".
    std::vector<Link> links;
    for (const QString& label : rowLabels)
        links.push_back(makeLink(label, QStringLiteral("n") + label));
    table.appendLinks(std::move(links));
}

} // namespace

// Each slot builds its own table, so no state passes from one slot to the next.
class TestVirtualTable : public QObject
{
    Q_OBJECT

private slots:
    void order_data();
    void order();
    void insertPostsAtOrderedPlace();
    void editMovesToOrderedPlace_data();
    void editMovesToOrderedPlace();
    void editOfOtherFieldsKeepsPlaceAmongEquals();
    void cancelDropsPendingChange();
    void deleteMovesCurrent_data();
    void deleteMovesCurrent();
    void emptyCatalogueIsRefused_data();
    void emptyCatalogueIsRefused();
    void fieldByName();
    void assignmentOutsideEditIsRefused();
    void pendingChangeIsPostedBeforeMoving();
    void loadKeepsCurrentLink();
    void modelShape();
    void viewsAndProxiesStayConsistent();
};

void TestVirtualTable::order_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("expected");

    // The two case rows expect lowercase before uppercase however the equal labels arrive, so case
    // is never treated as equal.
    QTest::newRow("a before B") << QStringList{"B", "a"} << QStringList{"a", "B"};
    // Were a and A equal, the order of posting would decide; both orders give a before A.
    QTest::newRow("a and A differ") << QStringList{"A", "a", "A"} << QStringList{"a", "A", "A"};
    QTest::newRow("a and A differ, posted the other way")
        << QStringList{"a", "A", "a"} << QStringList{"a", "a", "A"};
    // Compared as text, "10.1" precedes "8.5" because '1' sorts before '8'.
    QTest::newRow("digits are text")
        << QStringList{"9.0", "10.1", "8.5"} << QStringList{"10.1", "8.5", "9.0"};
    // Passing over the hyphen would compare "ac" with "ab".
    QTest::newRow("punctuation counts") << QStringList{"ab", "a-c"} << QStringList{"a-c", "ab"};
    // By code point é (U+00E9) would follow z; the English collator places it after e.
    QTest::newRow("accented letter by locale, not by code")
        << QStringList{"z", "\u00e9", "e"} << QStringList{"e", "\u00e9", "z"};
    // Absent labels come before every present label, including each other in any number.
    QTest::newRow("absent labels first")
        << QStringList{"b", Absent, "a", Absent} << QStringList{Absent, Absent, "a", "b"};
    QTest::newRow("repeated labels") << QStringList{"b", "a", Absent, "b", "a", "c", Absent, "a"}
                                     << QStringList{Absent, Absent, "a", "a", "a", "b", "b", "c"};
    // An empty string is a present label: it follows the absent one but precedes "a".
    QTest::newRow("empty label after absent")
        << QStringList{"a", "", Absent} << QStringList{Absent, "", "a"};
}

// The same order whether links are posted one at a time or loaded at once, and whatever the
// collator handed in was set to.
void TestVirtualTable::order()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, expected);

    // Running every case under both collators shows the table's order does not depend on how the
    // collator arrived.
    for (const QCollator& collator : {englishCollator(), looseCollator()}) {
        VirtualTable posted(collator);
        for (const QString& label : input)
            postLink(posted, label);
        QCOMPARE(labels(posted), expected);

        VirtualTable loaded(collator);
        fill(loaded, input);
        QCOMPARE(labels(loaded), expected);
    }
}

void TestVirtualTable::insertPostsAtOrderedPlace()
{
    VirtualTable table(englishCollator());
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(table, {"1", "3", "5"});
    // The spy is created after the load, so it counts only the change made by the post below.
    QSignalSpy current(&table, &VirtualTable::currentRowChanged);

    table.insert();
    // Field names match regardless of case, as "versiunea" and "DENUMIRE" show.
    table.setFieldByName(u"versiunea", QStringLiteral("4"));
    table.setFieldByName(u"DENUMIRE", QStringLiteral("nou"));
    QCOMPARE(table.recordCount(), 3); // nothing shows before the post
    table.post();

    QCOMPARE(labels(table), (QStringList{"1", "3", "4", "5"}));
    QCOMPARE(table.currentRow(), 2);
    QCOMPARE(current.size(), 1);
    // The signal's first argument is the new current row, here 2, where "4" lands between "3" and
    // "5".
    QCOMPARE(current.first().first().toInt(), 2);
    QCOMPARE(table.state(), VirtualTable::State::Idle);
    // Fields never assigned during the insert stay Absent in the posted link.
    QCOMPARE(describe(table.link(2)), "nou|4|" + Absent + '|' + Absent + '|' + Absent);

    // A link posted with nothing assigned has every field absent and sorts first.
    table.insert();
    // An explicit post keeps a link with nothing assigned, unlike an insert that is abandoned by a
    // second insert.
    table.post();
    QCOMPARE(labels(table).first(), Absent);
    QCOMPARE(table.currentRow(), 0);
    QVERIFY(table.fieldByName(u"Denumire").isNull());
}

void TestVirtualTable::editMovesToOrderedPlace_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("currentAfter");

    // Starting rows are 1, 3, 5, 7; in "down one" label 1 becomes 4, lands between 3 and 5, and
    // the current row becomes 1.
    QTest::newRow("down one") << 0 << "4" << QStringList{"3", "4", "5", "7"} << 1;
    QTest::newRow("down to the end") << 0 << "9" << QStringList{"3", "5", "7", "9"} << 3;
    QTest::newRow("up one") << 3 << "4" << QStringList{"1", "3", "4", "5"} << 2;
    QTest::newRow("up to the start") << 2 << "0" << QStringList{"0", "1", "3", "7"} << 0;
    QTest::newRow("stays between neighbours") << 1 << "2" << QStringList{"1", "2", "5", "7"} << 1;
    // A link moved onto an equal label goes after the existing one, so the new "5" sits at row 2.
    QTest::newRow("onto an equal label") << 0 << "5" << QStringList{"3", "5", "5", "7"} << 2;
}

void TestVirtualTable::editMovesToOrderedPlace()
{
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(QStringList, expected);
    QFETCH(int, currentAfter);

    VirtualTable table(englishCollator());
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(table, {"1", "3", "5", "7"});
    // Names are read before the edit so the checks below show the link itself moved, not just its
    // label.
    const QString editedName = table.link(row).value(Link::Denumire).value();
    // The other link is taken from the far end of the table, away from the edited row.
    const int otherRow = row == 0 ? 3 : 0;
    const QString otherName = table.link(otherRow).value(Link::Denumire).value();
    // Persistent indexes follow rows only if the table reports the move, so they test the move
    // signals.
    const QPersistentModelIndex edited = table.index(row, VirtualTable::DenumireColumn);
    const QPersistentModelIndex other = table.index(otherRow, VirtualTable::DenumireColumn);
    table.setCurrentRow(row);

    table.edit();
    table.setFieldByName(u"VERSIUNEA", label);
    // During an edit, fieldByName reads the pending value, while the grid still shows the stored
    // one (see cancelDropsPendingChange).
    QCOMPARE(table.fieldByName(u"Versiunea").toString(), label);
    table.post();

    QCOMPARE(labels(table), expected);
    QCOMPARE(table.currentRow(), currentAfter);
    QCOMPARE(table.fieldByName(u"Denumire").toString(), editedName);
    // Views keep pointing at the same links across the move.
    QCOMPARE(edited.row(), currentAfter);
    QCOMPARE(edited.data().toString(), editedName);
    QCOMPARE(other.data().toString(), otherName);
}

void TestVirtualTable::editOfOtherFieldsKeepsPlaceAmongEquals()
{
    VirtualTable table(englishCollator());
    // Three links share label "x" and differ only by name, so any reordering among them would show
    // in row 0.
    table.appendLinks({makeLink("x", "first"), makeLink("x", "second"), makeLink("x", "third")});
    QSignalSpy changed(&table, &VirtualTable::dataChanged);
    QSignalSpy moved(&table, &VirtualTable::rowsMoved);
    table.setCurrentRow(0);

    table.edit();
    table.setFieldByName(u"CaleBD", QStringLiteral("D:\\Nou"));
    table.post();

    QCOMPARE(table.currentRow(), 0);
    QCOMPARE(table.link(0).value(Link::Denumire), QStringLiteral("first"));
    QCOMPARE(table.link(0).value(Link::CaleBD), QStringLiteral("D:\\Nou"));
    // A change that leaves the label alone must only refresh the row, with exactly one dataChanged
    // and no rowsMoved.
    QCOMPARE(moved.size(), 0);
    QCOMPARE(changed.size(), 1);
}

void TestVirtualTable::cancelDropsPendingChange()
{
    VirtualTable table(englishCollator());
    fill(table, {"1", "2"});
    table.setCurrentRow(1);

    table.edit();
    table.setFieldByName(u"Versiunea", QStringLiteral("0"));
    // The grid keeps showing the stored link until the change is posted.
    QCOMPARE(table.index(1, VirtualTable::VersiuneaColumn).data().toString(), QStringLiteral("2"));
    table.cancel();
    QCOMPARE(labels(table), (QStringList{"1", "2"}));
    QCOMPARE(table.fieldByName(u"Versiunea").toString(), QStringLiteral("2"));

    // Cancelling an insert leaves the count, the current row and the state as they were before it.
    table.insert();
    table.setFieldByName(u"Versiunea", QStringLiteral("3"));
    table.cancel();
    QCOMPARE(table.recordCount(), 2);
    QCOMPARE(table.currentRow(), 1);
    QCOMPARE(table.state(), VirtualTable::State::Idle);
}

void TestVirtualTable::deleteMovesCurrent_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("currentAfter");

    QTest::newRow("middle: next becomes current")
        << QStringList{"1", "2", "3"} << 1 << QStringList{"1", "3"} << 1;
    QTest::newRow("first: next becomes current")
        << QStringList{"1", "2", "3"} << 0 << QStringList{"2", "3"} << 0;
    QTest::newRow("last: previous becomes current")
        << QStringList{"1", "2", "3"} << 2 << QStringList{"1", "2"} << 1;
    // Removing the only link leaves no current row, reported as -1.
    QTest::newRow("only link: none is current") << QStringList{"1"} << 0 << QStringList{} << -1;
}

void TestVirtualTable::deleteMovesCurrent()
{
    QFETCH(QStringList, before);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    QFETCH(int, currentAfter);

    VirtualTable table(englishCollator());
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(table, before);
    table.setCurrentRow(row);
    // The spy starts after setCurrentRow so it counts only the signal caused by the delete.
    QSignalSpy current(&table, &VirtualTable::currentRowChanged);

    table.deleteCurrent();

    QCOMPARE(labels(table), after);
    QCOMPARE(table.currentRow(), currentAfter);
    // The current link changed even where its row number did not.
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first().first().toInt(), currentAfter);
    // With no current row left, there is no field to read.
    if (currentAfter >= 0)
        QCOMPARE(table.fieldByName(u"Versiunea").toString(), after.at(currentAfter));
}

void TestVirtualTable::emptyCatalogueIsRefused_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("delete") << QStringLiteral("delete");
    QTest::newRow("edit") << QStringLiteral("edit");
    // This case empties the table through a delete, to check that a table emptied that way refuses
    // like a fresh one.
    QTest::newRow("delete after the last link went")
        << QStringLiteral("delete after the last link went");
}

void TestVirtualTable::emptyCatalogueIsRefused()
{
    QFETCH(QString, operation);

    VirtualTable table(englishCollator());
    if (operation.endsWith(QStringLiteral("went"))) {
        fill(table, {"1"});
        table.deleteCurrent();
    }
    try {
        if (operation == QStringLiteral("edit"))
            table.edit();
        else
            table.deleteCurrent();
        // Reached only if the operation returned instead of throwing Error.
        QFAIL("the empty catalogue accepted the operation");
    } catch (const Error& error) {
        QCOMPARE(error.message(), emptyCatalogueMessage());
    }
    // A refused operation leaves the table idle with no current row.
    QCOMPARE(table.state(), VirtualTable::State::Idle);
    QCOMPARE(table.currentRow(), -1);
}

void TestVirtualTable::fieldByName()
{
    VirtualTable table(englishCollator());
    // An empty catalogue reads as absent, and turning that into text is the conversion error.
    QVERIFY(table.fieldByName(u"CALEEXE").isNull());
    QVERIFY_THROWS_EXCEPTION(Error, table.fieldByName(u"CaleBD").toString());

    Link link = makeLink("1", "Firma");
    link.setValue(Link::CALEEXE, QStringLiteral("D:\\App\\prog.exe"));
    table.appendLinks({link});
    QCOMPARE(table.fieldByName(u"caleexe").toString(), QStringLiteral("D:\\App\\prog.exe"));
    // NETDIR and Imagine are known fields left unset here, so they read as null instead of
    // throwing.
    QVERIFY(table.fieldByName(u"NETDIR").isNull());
    QVERIFY(table.fieldByName(u"Imagine").isNull());
    // Appending text to an absent value still yields an absent value.
    QVERIFY((table.fieldByName(u"netdir") + QStringLiteral("\\x")).isNull());

    try {
        // "Versiune" is one letter short of "Versiunea"; an unknown name throws, and the message
        // quotes the name as given.
        table.fieldByName(u"Versiune");
        QFAIL("an unknown field was read");
    } catch (const Error& error) {
        QCOMPARE(error.message(),
                 QStringLiteral("VirtualTable1: There is no field named \"Versiune\""));
    }
}

void TestVirtualTable::assignmentOutsideEditIsRefused()
{
    VirtualTable table(englishCollator());
    fill(table, {"1"});
    // Assigning or posting outside an edit or insert throws.
    QVERIFY_THROWS_EXCEPTION(Error, table.setFieldByName(u"Versiunea", QStringLiteral("2")));
    QVERIFY_THROWS_EXCEPTION(Error, table.post());
    table.edit();
    // Imagine can be read but is refused for assignment even during an edit.
    QVERIFY_THROWS_EXCEPTION(Error, table.setFieldByName(u"Imagine", QStringLiteral("2")));
    QVERIFY_THROWS_EXCEPTION(Error, table.setFieldByName(u"Versiune", QStringLiteral("2")));
    table.cancel();
    QCOMPARE(labels(table), QStringList{"1"});
}

void TestVirtualTable::pendingChangeIsPostedBeforeMoving()
{
    VirtualTable table(englishCollator());
    fill(table, {"1", "2", "3"});
    table.setCurrentRow(0);

    // Moving to another row keeps what was typed rather than losing it.
    table.edit();
    table.setFieldByName(u"Versiunea", QStringLiteral("4"));
    // Setting the current row, even to the same row 0, posts the pending edit; label 1 becomes 4
    // and moves to the end.
    table.setCurrentRow(0);
    QCOMPARE(table.state(), VirtualTable::State::Idle);
    QCOMPARE(labels(table), (QStringList{"2", "3", "4"}));

    // An insert with nothing assigned is dropped rather than posted as an empty link.
    table.insert();
    // The first insert has nothing assigned, so this second insert drops it rather than posting an
    // empty link.
    table.insert();
    table.setFieldByName(u"Versiunea", QStringLiteral("0"));
    table.edit(); // no effect while inserting
    table.post();
    QCOMPARE(labels(table), (QStringList{"0", "2", "3", "4"}));

    // Deleting while inserting drops only the pending link.
    table.insert();
    table.setFieldByName(u"Versiunea", QStringLiteral("5"));
    // The pending "5" is dropped and no stored link is removed.
    table.deleteCurrent();
    QCOMPARE(labels(table), (QStringList{"0", "2", "3", "4"}));
}

void TestVirtualTable::loadKeepsCurrentLink()
{
    VirtualTable table(englishCollator());
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The spy starts before the first load, so the load on an empty table counts as one change,
    // making row 0 current.
    QSignalSpy current(&table, &VirtualTable::currentRowChanged);

    fill(table, {"5", "3"});
    QCOMPARE(table.currentRow(), 0);
    QCOMPARE(current.size(), 1);
    // After the first load the order is 3, 5, so row 1 holds the link labelled "5".
    table.setCurrentRow(1);

    // The second load merges into the sorted rows; the current link "5" is now at row 4, and the
    // signal reports that.
    fill(table, {"1", "4", "2", "9"});
    QCOMPARE(labels(table), (QStringList{"1", "2", "3", "4", "5", "9"}));
    QCOMPARE(table.fieldByName(u"Versiunea").toString(), QStringLiteral("5"));
    QCOMPARE(table.currentRow(), 4);
    QCOMPARE(current.last().first().toInt(), 4);
}

void TestVirtualTable::modelShape()
{
    VirtualTable table(englishCollator());
    QCOMPARE(table.objectName(), QStringLiteral("VirtualTable1"));
    // Column 0 has no header; columns 1 and 2 show Versiunea and Denumire.
    QCOMPARE(table.columnCount(), 3);
    QCOMPARE(table.headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(table.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Versiunea"));
    QCOMPARE(table.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Denumire"));

    Link link;
    // Versiunea is set to an empty string rather than left absent, and Denumire is never set.
    link.setValue(Link::Versiunea, QString());
    link.setValue(Link::CaleBD, QStringLiteral("D:\\Firma"));
    table.appendLinks({link});
    // An empty label is text; an absent name is no data at all.
    QCOMPARE(table.index(0, 1).data(), QVariant(QString()));
    // The absent name gives an invalid QVariant, unlike the empty label in column 1.
    QVERIFY(!table.index(0, 2).data().isValid());
    QVERIFY(!table.index(0, 0).data().isValid());
    for (int column = 0; column < table.columnCount(); ++column)
        QCOMPARE(table.flags(table.index(0, column)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

// A view sorting by name through a proxy, as the grid does on a header click, sees every change.
void TestVirtualTable::viewsAndProxiesStayConsistent()
{
    VirtualTable table(englishCollator());
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&table);
    // Names from fill are "n" plus the label, and postLink adds "a2", so the proxy's order differs
    // from the table's label order.
    proxy.sort(VirtualTable::DenumireColumn);
    QAbstractItemModelTester tableTester(&table,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester proxyTester(&proxy,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);

    const auto proxyNames = [&proxy] {
        QStringList names;
        for (int row = 0; row < proxy.rowCount(); ++row)
            names << proxy.index(row, VirtualTable::DenumireColumn).data().toString();
        return names;
    };
    // Absent names count as empty text, and the list is sorted plainly for comparison with the
    // proxy.
    const auto expectedNames = [&table] {
        QStringList names;
        for (int row = 0; row < table.recordCount(); ++row)
            names << table.link(row).value(Link::Denumire).value_or(QString());
        names.sort();
        return names;
    };

    fill(table, {"5", "1", "3"});
    QCOMPARE(proxyNames(), expectedNames());
    postLink(table, "2", "a2");
    QCOMPARE(proxyNames(), expectedNames());
    // Row 0 holds label "1"; relabelled "9" and renamed "z9", it moves to the end in the table and
    // in the proxy.
    table.setCurrentRow(0);
    table.edit();
    table.setFieldByName(u"Versiunea", QStringLiteral("9"));
    table.setFieldByName(u"Denumire", QStringLiteral("z9"));
    table.post();
    QCOMPARE(proxyNames(), expectedNames());
    table.setCurrentRow(1);
    table.deleteCurrent();
    QCOMPARE(proxyNames(), expectedNames());
    fill(table, {"0", "4"});
    QCOMPARE(proxyNames(), expectedNames());
    // Each delete leaves a current row while links remain, so the loop empties the table one link
    // at a time.
    while (table.recordCount() > 0)
        table.deleteCurrent();
    QCOMPARE(proxy.rowCount(), 0);
}

// Runs the slots without a GUI application, since no widgets are involved.
QTEST_GUILESS_MAIN(TestVirtualTable)
#include "tst_virtualtable.moc"
