#include "catalogue/FieldValue.h"
#include "core/Errors.h"

#include <QTest>

using OptionalText = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalText)

class TestFieldValue : public QObject
{
    Q_OBJECT

private slots:
    void join_data();
    void join();
    void nullDoesNotConvertToText();
};

void TestFieldValue::join_data()
{
    QTest::addColumn<OptionalText>("field");
    QTest::addColumn<OptionalText>("joinedAfter");  // field + "\\DATA"
    QTest::addColumn<OptionalText>("joinedBefore"); // "C:" + field

    QTest::newRow("text") << OptionalText(QStringLiteral("D:\\Firma"))
                          << OptionalText(QStringLiteral("D:\\Firma\\DATA"))
                          << OptionalText(QStringLiteral("C:D:\\Firma"));
    QTest::newRow("empty text stays text")
        << OptionalText(QString()) << OptionalText(QStringLiteral("\\DATA"))
        << OptionalText(QStringLiteral("C:"));
    QTest::newRow("absent stays absent") << OptionalText() << OptionalText() << OptionalText();
}

void TestFieldValue::join()
{
    QFETCH(OptionalText, field);
    QFETCH(OptionalText, joinedAfter);
    QFETCH(OptionalText, joinedBefore);

    const FieldValue value(field);
    QCOMPARE(value.isNull(), !field.has_value());
    QCOMPARE((value + QStringLiteral("\\DATA")).value(), joinedAfter);
    QCOMPARE((QStringLiteral("C:") + value).value(), joinedBefore);
    QCOMPARE((value + QStringLiteral("\\NEW") + QStringLiteral("\\DATA")).isNull(),
             !field.has_value());
}

void TestFieldValue::nullDoesNotConvertToText()
{
    QCOMPARE(FieldValue(QStringLiteral("x")).toString(), QStringLiteral("x"));
    QCOMPARE(FieldValue(QString()).toString(), QString());

    try {
        (FieldValue() + QStringLiteral("\\NEW\\FIRMA")).toString();
        QFAIL("an absent value was turned into text");
    } catch (const Error& error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Could not convert variant of type (Null) into type (String)"));
    }
}

QTEST_GUILESS_MAIN(TestFieldValue)
#include "tst_fieldvalue.moc"
