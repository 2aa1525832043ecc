#include "CatalogueTestHelpers.h"

#include "catalogue/Link.h"
#include "core/Errors.h"
#include "core/TextCodec8.h"

#include <QTest>

Q_DECLARE_METATYPE(Link::Field)

class TestLink : public QObject
{
    Q_OBJECT

private slots:
    void fieldFromName_data();
    void fieldFromName();
    void assignmentCutsToWidth_data();
    void assignmentCutsToWidth();
    void absentIsDistinctFromEmpty();
    void pictureFieldHoldsNoValue();
    void lineFieldsAreTheAssignedOnes_data();
    void lineFieldsAreTheAssignedOnes();
    void assigningKeepsTheOtherFields();
};

void TestLink::fieldFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("field"); // -1: no such field

    QTest::newRow("Denumire") << QStringLiteral("Denumire") << int(Link::Denumire);
    QTest::newRow("denumire") << QStringLiteral("denumire") << int(Link::Denumire);
    QTest::newRow("VERSIUNEA") << QStringLiteral("VERSIUNEA") << int(Link::Versiunea);
    QTest::newRow("CALEBD") << QStringLiteral("CALEBD") << int(Link::CaleBD);
    QTest::newRow("caleexe") << QStringLiteral("caleexe") << int(Link::CALEEXE);
    QTest::newRow("NetDir") << QStringLiteral("NetDir") << int(Link::NETDIR);
    QTest::newRow("imagine") << QStringLiteral("imagine") << int(Link::Imagine);
    QTest::newRow("editor label is not a field") << QStringLiteral("Versiune") << -1;
    QTest::newRow("trailing blank") << QStringLiteral("NETDIR ") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestLink::fieldFromName()
{
    QFETCH(QString, name);
    QFETCH(int, field);

    const std::optional<Link::Field> found = Link::fieldFromName(name);
    QCOMPARE(found.has_value(), field >= 0);
    if (found)
        QCOMPARE(int(*found), field);
}

void TestLink::assignmentCutsToWidth_data()
{
    QTest::addColumn<Link::Field>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    const QString pair = QStringLiteral("\U0001F600");
    const QString name120 = QString(60, u'a') + QString(60, u'b');

    QTest::newRow("label of 25 keeps 20")
        << Link::Versiunea << QStringLiteral("abcdefghijklmnopqrstuvwxy")
        << QStringLiteral("abcdefghijklmnopqrst");
    QTest::newRow("name of 120 keeps 100") << Link::Denumire << name120 << name120.left(100);
    QTest::newRow("label of exactly 20")
        << Link::Versiunea << QString(20, u'9') << QString(20, u'9');
    QTest::newRow("path of 1001 keeps 1000")
        << Link::CaleBD << QString(1001, u'p') << QString(1000, u'p');
    QTest::newRow("NETDIR of 1000 is whole")
        << Link::NETDIR << QString(1000, u'n') << QString(1000, u'n');
    QTest::newRow("blanks are kept")
        << Link::CALEEXE << QStringLiteral("  ") << QStringLiteral("  ");
    // A cut by UTF-16 units would keep half of the pair.
    QTest::newRow("pair is not split")
        << Link::Versiunea << QString(19, u'1') + pair + u'2' << QString(19, u'1') + pair;
    // 20 characters in 22 units: a cut by units would drop the last one.
    QTest::newRow("pairs count once")
        << Link::Versiunea << QString(18, u'1') + pair + pair << QString(18, u'1') + pair + pair;
    QTest::newRow("escaped bytes are one character each")
        << Link::Versiunea << decode8(QByteArray(20, '\xE3') + 'x')
        << decode8(QByteArray(20, '\xE3'));
}

void TestLink::assignmentCutsToWidth()
{
    QFETCH(Link::Field, field);
    QFETCH(QString, text);
    QFETCH(QString, stored);

    Link link;
    link.setValue(field, text);
    QCOMPARE(link.value(field), std::optional<QString>(stored));
}

void TestLink::absentIsDistinctFromEmpty()
{
    Link link;
    for (int field = 0; field < Link::StoredFieldCount; ++field)
        QVERIFY(!link.value(Link::Field(field)).has_value());

    link.setValue(Link::CaleBD, QString());
    QVERIFY(link.value(Link::CaleBD).has_value());
    QVERIFY(link.value(Link::CaleBD)->isEmpty());
    QVERIFY(!link.value(Link::NETDIR).has_value());
    QVERIFY(link != Link());
}

void TestLink::pictureFieldHoldsNoValue()
{
    Link link;
    QVERIFY(!link.value(Link::Imagine).has_value());
    QVERIFY_THROWS_EXCEPTION(Error, link.setValue(Link::Imagine, QStringLiteral("1")));
    QVERIFY(!link.value(Link::Imagine).has_value());
}

void TestLink::lineFieldsAreTheAssignedOnes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields"); // as assigned one by one; Absent: never assigned

    const QString pair = QStringLiteral("\U0001F600");
    QTest::newRow("five") << QStringLiteral("Firma;8.5;D:\\F;D:\\p.exe;D:\\Net;")
                          << QStringList{"Firma", "8.5", "D:\\F", "D:\\p.exe", "D:\\Net"};
    QTest::newRow("two") << QStringLiteral("Firma;8.5;")
                         << QStringList{"Firma", "8.5", Absent, Absent, Absent};
    QTest::newRow("all empty") << QStringLiteral(";;;;;") << QStringList{"", "", "", "", ""};
    QTest::newRow("none") << QString() << QStringList{Absent, Absent, Absent, Absent, Absent};
    QTest::newRow("no separator") << QStringLiteral("Firma")
                                  << QStringList{Absent, Absent, Absent, Absent, Absent};
    QTest::newRow("sixth is not a field")
        << QStringLiteral("a;b;c;d;e;f;") << QStringList{"a", "b", "c", "d", "e"};
    // A cut field and every field after it, as each assignment cuts them.
    QTest::newRow("long name and label")
        << QString(120, u'n') + u';' + QString(25, u'7') + QStringLiteral(";c;x;e;")
        << QStringList{QString(100, u'n'), QString(20, u'7'), "c", "x", "e"};
    QTest::newRow("long path last")
        << QStringLiteral("n;1;c;x;") + QString(1200, u'p') + u';'
        << QStringList{"n", "1", "c", "x", QString(1000, u'p')};
    QTest::newRow("label of 20 characters in 22 units")
        << QStringLiteral("n;") + QString(18, u'1') + pair + pair + QStringLiteral(";c;")
        << QStringList{"n", QString(18, u'1') + pair + pair, "c", Absent, Absent};
    QTest::newRow("pair before the cut")
        << QStringLiteral("n;") + QString(19, u'1') + pair + QStringLiteral("2;c;")
        << QStringList{"n", QString(19, u'1') + pair, "c", Absent, Absent};
}

void TestLink::lineFieldsAreTheAssignedOnes()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);

    const Link read = Link::fromFields(line);
    Link assigned;
    for (int field = 0; field < Link::StoredFieldCount; ++field) {
        if (fields[field] != Absent)
            assigned.setValue(Link::Field(field), fields[field]);
    }
    QCOMPARE(describe(read), fields.join(u'|'));
    QVERIFY(read == assigned);
    for (int field = 0; field < Link::StoredFieldCount; ++field)
        QCOMPARE(read.view(Link::Field(field)), assigned.view(Link::Field(field)));
}

void TestLink::assigningKeepsTheOtherFields()
{
    Link link = Link::fromFields(QStringLiteral("Firma;8.5;D:\\F;"));
    link.setValue(Link::NETDIR, QStringLiteral("D:\\Net;2"));
    link.setValue(Link::Versiunea, QStringLiteral("10.1"));
    link.setValue(Link::Denumire, QString());
    QCOMPARE(describe(link), QStringLiteral("|10.1|D:\\F|%1|D:\\Net;2").arg(Absent));
    // The same fields, assigned in another order, make an equal link; one field more does not.
    Link other;
    other.setValue(Link::NETDIR, QStringLiteral("D:\\Net;2"));
    other.setValue(Link::CaleBD, QStringLiteral("D:\\F"));
    other.setValue(Link::Denumire, QString());
    other.setValue(Link::Versiunea, QStringLiteral("10.1"));
    QVERIFY(link == other);
    other.setValue(Link::CALEEXE, QString());
    QVERIFY(link != other);
}

QTEST_GUILESS_MAIN(TestLink)
#include "tst_link.moc"
