#include "core/AppInfo.h"
#include "core/ErrorReport.h"
#include "core/Errors.h"

#include <QtTest>

#include <stdexcept>

class TestErrorReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gets a stop") << "File access denied"
                                            << "File access denied.";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("stop kept single") << "Done."
                                          << "Done.";
        // Characters that sort at or before "." get nothing added.
        QTest::newRow("blank end") << "producatorul "
                                   << "producatorul ";
        QTest::newRow("dash end") << "a-"
                                  << "a-";
        QTest::newRow("comma end") << "a,"
                                   << "a,";
        QTest::newRow("bang end") << "corecta!"
                                  << "corecta!";
        QTest::newRow("slash end") << "C:/"
                                   << "C:/.";
        QTest::newRow("question end") << "stergi ?"
                                      << "stergi ?.";
        QTest::newRow("digit end") << "code 5"
                                   << "code 5.";
        QTest::newRow("dataset error")
            << "VirtualTable1: Cannot perform this operation on an empty dataset"
            << "VirtualTable1: Cannot perform this operation on an empty dataset.";
    }
    void displayText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorReport::displayText(message), shown);
    }

    // The caller learns whether the body ran to its end, whatever it threw.
    void guardTellsWhetherTheBodyEnded_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QStringList>("reported");

        QTest::newRow("nothing") << 0 << true << QStringList{};
        QTest::newRow("own error") << 1 << false << QStringList{"Disc full."};
        QTest::newRow("silent abort") << 2 << false << QStringList{};
        QTest::newRow("standard error") << 3 << false << QStringList{"plain failure."};
        QTest::newRow("not a standard exception") << 4 << false << QStringList{"Unknown error."};
    }
    void guardTellsWhetherTheBodyEnded()
    {
        QFETCH(int, thrown);
        QFETCH(bool, ended);
        QFETCH(QStringList, reported);

        QStringList texts;
        ErrorReport::setSink([&](const QString&, const QString& text) { texts << text; });
        auto reset = qScopeGuard([] { ErrorReport::setSink({}); });
        const bool result = ErrorReport::guard([thrown] {
            switch (thrown) {
            case 1:
                throw Error(QStringLiteral("Disc full"));
            case 2:
                throw Abort();
            case 3:
                throw std::runtime_error("plain failure");
            case 4:
                throw 42;
            }
        });
        QCOMPARE(result, ended);
        QCOMPARE(texts, reported);
    }

    void guardReportsOnceAndGoesOn()
    {
        QStringList captions;
        QStringList texts;
        ErrorReport::setSink([&](const QString& caption, const QString& text) {
            captions << caption;
            texts << text;
        });
        bool after = false;
        ErrorReport::guard([] { throw Error(QStringLiteral("Unable to write to /x/config.ini")); });
        ErrorReport::guard([] { throw Abort(); });
        ErrorReport::guard([] { throw std::runtime_error("plain failure"); });
        ErrorReport::guard([&] { after = true; });
        QVERIFY(after);
        QCOMPARE(texts, (QStringList{QStringLiteral("Unable to write to /x/config.ini."),
                                     QStringLiteral("plain failure.")}));
        QCOMPARE(captions, (QStringList{AppInfo::Title, AppInfo::Title}));
        QCOMPARE(AppInfo::Title, QStringLiteral("Kaldor Launch Second Edition"));
        ErrorReport::setSink({});
    }
};

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
