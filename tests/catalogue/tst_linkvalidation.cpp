#include "catalogue/LinkValidation.h"

#include <QTest>

class TestLinkValidation : public QObject
{
    Q_OBJECT

private slots:
    void firstProblem_data();
    void firstProblem();
};

void TestLinkValidation::firstProblem_data()
{
    // Fields in the order the checks take them: Versiune, Denumire, executable, database, NETDIR.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("expected");

    const QString v = QStringLiteral("8.5");
    const QString d = QStringLiteral("Firma A");
    const QString e = QStringLiteral("D:\\App\\prog.exe");
    const QString b = QStringLiteral("D:\\Firma");
    const QString n = QStringLiteral("D:\\Net");
    const QString ok;

    QTest::newRow("all filled") << QStringList{v, d, e, b, n} << ok;
    QTest::newRow("blanks are content") << QStringList{" ", "  ", " ", " ", " "} << ok;

    // Empty fields, the first one wins.
    const QString noVersion = QStringLiteral("Nu ati completat versiunea");
    QTest::newRow("all empty") << QStringList(5, QString()) << noVersion;
    QTest::newRow("versiune and denumire empty") << QStringList{"", "", e, b, n} << noVersion;
    QTest::newRow("denumire empty")
        << QStringList{v, "", "", b, n} << QStringLiteral("Nu ati completat denumirea");
    QTest::newRow("executable empty")
        << QStringList{v, d, "", "", ""} << QStringLiteral("Nu ati completat Cale executabil");
    QTest::newRow("database empty")
        << QStringList{v, d, e, "", ""} << QStringLiteral("Nu ati completat Cale baza de date");
    QTest::newRow("netdir empty") << QStringList{v, d, e, b, ""}
                                  << QStringLiteral("Nu ati completat Cale NETDIR");
    QTest::newRow("empty field before a separator elsewhere")
        << QStringList{"8;5", "", e, b, n} << QStringLiteral("Nu ati completat denumirea");

    // Characters the list file cannot carry, named by field, in field order.
    const QString tail = QStringLiteral(" nu poate contine caracterul ; sau sfarsit de rand");
    QTest::newRow("separator in denumire")
        << QStringList{v, "Firma;A", e, b, n} << "Campul Denumire" + tail;
    QTest::newRow("separator in versiune comes first")
        << QStringList{"8;5", "Firma;A", e, b, n} << "Campul Versiune" + tail;
    QTest::newRow("separator alone")
        << QStringList{v, d, e, ";", n} << "Campul Cale baza de date Kaldoria" + tail;
    QTest::newRow("LF in executable")
        << QStringList{v, d, "D:\\App\nprog.exe", b, n} << "Campul Cale executabil Kaldoria" + tail;
    QTest::newRow("CR in netdir") << QStringList{v, d, e, b, "D:\\Net\r"} << "Campul NETDIR" + tail;
    QTest::newRow("CR LF in denumire")
        << QStringList{v, "Firma\r\nB", e, b, n} << "Campul Denumire" + tail;
    QTest::newRow("NUL in database")
        << QStringList{v, d, e, QStringView(u"D:\\F\0x", 6).toString(), n}
        << QStringLiteral("Campul Cale baza de date Kaldoria nu poate contine caracterul NUL");
    QTest::newRow("tab is an ordinary character") << QStringList{v, "Firma\tA", e, b, n} << ok;

    // The engine's network folder setting.
    const QString tooLong =
        QStringLiteral("Calea NETDIR nu poate avea mai mult de 127 de caractere");
    QTest::newRow("netdir of 127") << QStringList{v, d, e, b, QString(127, u'N')} << ok;
    QTest::newRow("netdir of 128") << QStringList{v, d, e, b, QString(128, u'N')} << tooLong;
    QTest::newRow("long database path is fine")
        << QStringList{v, d, e, QString(900, u'B'), n} << ok;
    QTest::newRow("separator reported before length")
        << QStringList{v, d, e, b, QString(130, u';')} << "Campul NETDIR" + tail;
}

void TestLinkValidation::firstProblem()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);

    QCOMPARE(LinkValidation::firstProblem({fields[0], fields[1], fields[2], fields[3], fields[4]}),
             expected);
}

QTEST_GUILESS_MAIN(TestLinkValidation)
#include "tst_linkvalidation.moc"
