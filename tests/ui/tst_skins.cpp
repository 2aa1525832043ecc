#include "ui/Scheme.h"
#include "ui/SkinMessageBox.h"
#include "ui/Skins.h"

#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

#include <memory>

// The scheme table and the skin store: which widgets the skin reaches, with what, and when.
class TestSkins : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Skins::instance().reset(); }

    void storedValueSelectsScheme_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("scheme");
        QTest::newRow("Silver") << "Silver"
                                << "Silver";
        QTest::newRow("Black") << "Black"
                               << "Black";
        QTest::newRow("Blue") << "Blue"
                              << "Blue";
        QTest::newRow("lower silver") << "silver"
                                      << "Blue";
        QTest::newRow("upper BLACK") << "BLACK"
                                     << "Blue";
        QTest::newRow("empty") << ""
                               << "Blue";
        QTest::newRow("trailing blank") << "Black "
                                        << "Blue";
        QTest::newRow("anything") << "Green"
                                  << "Blue";
    }
    void storedValueSelectsScheme()
    {
        QFETCH(QString, value);
        QFETCH(QString, scheme);
        QCOMPARE(Schemes::forStoredValue(value).name, scheme);
    }

    void schemeTable()
    {
        struct Row
        {
            const Scheme& scheme;
            int index;
            QColor dialog;
            int buttonHeight;
        };
        const Row rows[] = {{Schemes::blue(), 0, QColor(164, 195, 235), 21},
                            {Schemes::black(), 1, QColor(105, 105, 105), 21},
                            {Schemes::silver(), 2, QColor(170, 174, 181), 23}};
        for (const Row& row : rows) {
            QCOMPARE(Schemes::indexOf(row.scheme), row.index);
            QCOMPARE(&Schemes::byIndex(row.index), &row.scheme);
            QCOMPARE(row.scheme.dialog, row.dialog);
            QCOMPARE(row.scheme.buttonHeight, row.buttonHeight);
        }
        QCOMPARE(&Schemes::byIndex(-1), &Schemes::blue());
        QCOMPARE(&Schemes::byIndex(3), &Schemes::blue());
    }

    // Each kind of widget the skin reaches, and look-alikes it leaves alone.
    void skinReachesItsWidgetsOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("selector"); // what its sheet must style; empty: no sheet
        QTest::newRow("message box") << "box"
                                     << "SkinMessageBox QPushButton";
        QTest::newRow("links grid") << "grid"
                                    << "QTableView#cxGrid1";
        QTest::newRow("other grid") << "other grid"
                                    << "";
        QTest::newRow("status bar") << "status"
                                    << "QStatusBar#dxStatusBar";
        QTest::newRow("pop-up menu") << "menu"
                                     << "QMenu::item:selected";
        QTest::newRow("plain widget") << "plain"
                                      << "";
    }
    void skinReachesItsWidgetsOnly()
    {
        QFETCH(QString, kind);
        QFETCH(QString, selector);
        std::unique_ptr<QWidget> widget;
        if (kind == u"box") {
            widget = std::make_unique<SkinMessageBox>(QStringLiteral("Text"),
                                                      SkinMessageBox::Kind::Plain,
                                                      SkinMessageBox::Buttons::Ok, nullptr);
        } else if (kind == u"grid" || kind == u"other grid") {
            widget = std::make_unique<QTableView>();
            widget->setObjectName(kind == u"grid" ? QStringLiteral("cxGrid1")
                                                  : QStringLiteral("cxGrid2"));
        } else if (kind == u"status") {
            widget = std::make_unique<QStatusBar>();
            widget->setObjectName(QStringLiteral("dxStatusBar"));
        } else if (kind == u"menu") {
            widget = std::make_unique<QMenu>();
        } else {
            widget = std::make_unique<QWidget>();
        }
        Skins::instance().setScheme(Schemes::black());
        // Nothing is styled before it is polished: a hidden window costs the start-up nothing.
        if (!widget->testAttribute(Qt::WA_WState_Polished))
            QVERIFY(widget->styleSheet().isEmpty());
        widget->ensurePolished();
        const QString sheet = widget->styleSheet();
        if (selector.isEmpty()) {
            QVERIFY(sheet.isEmpty());
            return;
        }
        QVERIFY2(sheet.contains(selector), qPrintable(sheet));
        // Every colour role was filled in.
        QVERIFY2(!sheet.contains(u'$'), qPrintable(sheet));
        // A change of scheme restyles what was styled, with the new scheme's colours.
        Skins::instance().setScheme(Schemes::silver());
        QCOMPARE(widget->styleSheet(), Skins::styleSheetFor(widget.get(), Schemes::silver()));
        QVERIFY(widget->styleSheet() != sheet);
    }

    // A colour a scheme leaves unset leaves its declaration out, so the control keeps its own:
    // Blue gives hovered buttons no text colour, Black a dark one for its light highlight.
    void unsetColourLeavesDeclarationOut()
    {
        SkinMessageBox box(QStringLiteral("Text"), SkinMessageBox::Kind::Plain,
                           SkinMessageBox::Buttons::Ok, nullptr);
        const QString blue = Skins::styleSheetFor(&box, Schemes::blue());
        const QString black = Skins::styleSheetFor(&box, Schemes::black());
        const auto hoverRule = [](const QString& sheet) {
            const qsizetype start = sheet.indexOf(QLatin1String("QPushButton:hover"));
            return sheet.mid(start, sheet.indexOf(u'}', start) - start);
        };
        QVERIFY(!hoverRule(blue).contains(QLatin1String("\n    color: #")));
        QVERIFY(hoverRule(black).contains(QLatin1String("\n    color: #1a1a1a;")));
        // The upgrade window's group boxes keep the default dark text in Black only.
        QVERIFY(blue.contains(QLatin1String("Tveriunenoua_form QGroupBox")));
        QVERIFY(!black.contains(QLatin1String("Tveriunenoua_form QLabel")));
    }
};

QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
