#include "LocalText.h"

#include "core/Errors.h"
#include "launch/ConfigNode.h"

#include <QtTest>

#include <cstring>

class TestConfigNode : public QObject
{
    Q_OBJECT

private slots:
    void fieldsSitWhereTheFunctionsLookForThem();
    void valueHoldsAtMost127Bytes_data();
    void valueHoldsAtMost127Bytes();
    void nodeWithoutTerminatorIsNotWellFormed();
    void nameHoldsTheEnginesNameOnly_data();
    void nameHoldsTheEnginesNameOnly();
};

void TestConfigNode::fieldsSitWhereTheFunctionsLookForThem()
{
    ConfigNode node;
    node.setName(QStringLiteral("NET DIR"));
    node.setValue(QStringLiteral("C:\\net"));
    QCOMPARE(sizeof(node), std::size_t(292));

    QByteArray expected(292, '\0');
    std::memcpy(expected.data(), "NET DIR", 7);
    std::memcpy(expected.data() + 162, "C:\\net", 6);
    QCOMPARE(QByteArray(node.data(), 292), expected);

    // A shorter value clears what the longer one left.
    node.setValue(QStringLiteral("D:"));
    QCOMPARE(node.value(), QStringLiteral("D:"));
    QCOMPARE(QByteArray(node.data() + 162, 8), QByteArray("D:\0\0\0\0\0\0", 8));
}

void TestConfigNode::valueHoldsAtMost127Bytes_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("fits");

    QTest::newRow("empty") << QString() << true;
    QTest::newRow("127") << QString(127, u'a') << true;
    QTest::newRow("128") << QString(128, u'a') << false;
    // The letter takes two bytes in UTF-8 and one in an ANSI code page.
    const QString letter = LocalText::letterT();
    const qsizetype letterBytes = LocalText::byteLength(letter);
    QTest::newRow("letter past 127 bytes") << QString(128 - letterBytes, u'a') + letter << false;
    QTest::newRow("letter ending at 127 bytes")
        << QString(127 - letterBytes, u'a') + letter << true;
}

void TestConfigNode::valueHoldsAtMost127Bytes()
{
    QFETCH(QString, value);
    QFETCH(bool, fits);

    QCOMPARE(ConfigNode::fitsValue(value), fits);
    ConfigNode node;
    node.setValue(QStringLiteral("before"));
    if (fits) {
        node.setValue(value);
        QCOMPARE(node.value(), value);
    } else {
        // Refused whole: nothing is cut, the previous value stays.
        QVERIFY_THROWS_EXCEPTION(Error, node.setValue(value));
        QCOMPARE(node.value(), QStringLiteral("before"));
    }
    QVERIFY(node.isWellFormed());
}

void TestConfigNode::nodeWithoutTerminatorIsNotWellFormed()
{
    ConfigNode node;
    QVERIFY(node.isWellFormed());
    std::memset(node.data() + 162, 'x', 128);
    QVERIFY(!node.isWellFormed());
    node.setValue(QStringLiteral("ok"));
    std::memset(node.data(), 'n', 64);
    QVERIFY(!node.isWellFormed());
}

void TestConfigNode::nameHoldsTheEnginesNameOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fits");

    QTest::newRow("NET DIR") << QStringLiteral("NET DIR") << true;
    QTest::newRow("31 bytes") << QString(31, u'n') << true;
    QTest::newRow("32 bytes: no room for the zero") << QString(32, u'n') << false;
    // A lone surrogate has no byte form; it would reach the engine as a replacement character.
    QTest::newRow("not encodable") << QString(QChar(0xD800)) << false;
}

void TestConfigNode::nameHoldsTheEnginesNameOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, fits);

    ConfigNode node;
    node.setValue(QStringLiteral("kept"));
    if (fits) {
        node.setName(name);
        QCOMPARE(node.name(), name);
    } else {
        QVERIFY_THROWS_EXCEPTION(Error, node.setName(name));
        QCOMPARE(node.name(), QString());
    }
    // The description that follows the name is never written.
    QCOMPARE(QByteArray(node.data() + 32, 130), QByteArray(130, '\0'));
    QCOMPARE(node.value(), QStringLiteral("kept"));
}

QTEST_GUILESS_MAIN(TestConfigNode)
#include "tst_confignode.moc"
