#include "catalogue/LinkValidation.h"

#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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

    // Paths that the list file's 8-bit text would change. On Windows that text is the ANSI code
    // page (1250 in the test run), which lacks S and T with a comma below and writes any letter
    // it lacks as "?"; a UTF-8 system keeps every character.
#ifdef Q_OS_WIN
    const bool codePage1250 = true;
#else
    const bool codePage1250 = false;
#endif
    const auto lost = [&](const char* label, const QString& characters) {
        if (!codePage1250)
            return QString();
        return QStringLiteral("Campul %1 contine caractere pe care sistemul nu le poate salva in "
                              "Setup.dat: %2. Calea salvata ar indica alt loc; alegeti o cale "
                              "fara aceste caractere.")
            .arg(QLatin1String(label), characters);
    };
    const QString commaS = QStringLiteral("\u0219");
    const QString commaT = QStringLiteral("\u021b");
    QTest::newRow("comma-below s in the database path")
        << QStringList{v, d, e, "D:\\Bucure" + commaS + "ti", n}
        << lost("Cale baza de date Kaldoria", commaS);
    QTest::newRow("each lost letter named once, in order")
        << QStringList{v, d, "D:\\" + commaT + commaS + commaT + "\\k.exe", b, n}
        << lost("Cale executabil Kaldoria", commaT + u' ' + commaS);
    QTest::newRow("letters outside the code page in netdir")
        << QStringList{v, d, e, b, QStringLiteral("D:\\Se\u00f1or\\\u65e5")}
        << lost("NETDIR", QStringLiteral("\u00f1 \u65e5"));
    QTest::newRow("a character outside the basic plane counts once")
        << QStringList{v, d, e, b, QStringLiteral("D:\\Net\U0001F4C1")}
        << lost("NETDIR", QStringLiteral("\U0001F4C1"));
    QTest::newRow("first path field wins")
        << QStringList{v, d, "D:\\" + commaT + ".exe", "D:\\" + commaS, n}
        << lost("Cale executabil Kaldoria", commaT);
    QTest::newRow("letters of the code page are kept")
        << QStringList{v, d, QStringLiteral("D:\\\u0103\u00e2\u00ee\u015f\u0163\\k.exe"),
                       QStringLiteral("D:\\\u0102\u00c2\u00ce\u015e\u0162"), n}
        << ok;
    QTest::newRow("a name may lose its comma-below letters")
        << QStringList{"8" + commaS, "Firma Bra" + commaS + "ov", e, b, n} << ok;
    QTest::newRow("separator reported before lost letters")
        << QStringList{v, d, e, "D:\\" + commaS + ";", n}
        << "Campul Cale baza de date Kaldoria" + tail;
}

void TestLinkValidation::firstProblem()
{
#ifdef Q_OS_WIN
    // The rows are written for the Romanian code page that the Windows test run sets.
    if (GetACP() != 1250)
        QSKIP("the ANSI code page is not 1250");
#endif
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);

    QCOMPARE(LinkValidation::firstProblem({fields[0], fields[1], fields[2], fields[3], fields[4]}),
             expected);
}

QTEST_GUILESS_MAIN(TestLinkValidation)
#include "tst_linkvalidation.moc"
