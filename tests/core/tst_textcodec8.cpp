#include "core/TextCodec8.h"

#include <QTest>

#include <array>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

// decode8() leaves a surrogate unpaired only to carry a byte that is not valid UTF-8.
bool hasLoneSurrogate(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// What goes wrong when bytes pass through the codec, or an empty text when nothing does.
QString codecFault(const QByteArray& bytes)
{
    const QString text = decode8(bytes);
    const QString hex = QString::fromLatin1(bytes.toHex(' '));
    if (encode8(text) != bytes)
        return QStringLiteral("round trip changed %1").arg(hex);
    if (QByteArrayView(bytes).isValidUtf8()) {
        // Qt drops a leading byte-order mark, which this codec keeps.
        if (!bytes.startsWith("\xEF\xBB\xBF") && text != QString::fromUtf8(bytes))
            return QStringLiteral("valid %1 decoded differently from Qt").arg(hex);
    } else if (!hasLoneSurrogate(text)) {
        return QStringLiteral("invalid %1 decoded without an escape").arg(hex);
    }
    return QString();
}

} // namespace

class TestTextCodec8 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void decode_data();
    void decode();
    void everyShortSequenceRoundTrips();
    void decodingStopsAtTheEndOfTheView();
    void loneSurrogateEncodesAsReplacement();
    void characters_data();
    void characters();
};

void TestTextCodec8::initTestCase()
{
#ifdef Q_OS_WIN
    if (GetACP() != CP_UTF8)
        QSKIP("the ANSI code page is not UTF-8; these cases describe the UTF-8 codec");
#endif
}

void TestTextCodec8::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A lone surrogate U+DC00 + byte stands for each byte that is not valid UTF-8.
    const auto escaped = [](std::initializer_list<uchar> bytes) {
        QString text;
        for (uchar b : bytes)
            text += QChar(char16_t(0xDC00 + b));
        return text;
    };

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii with separators")
        << QByteArray("Firma A;8.5;\r\n") << QStringLiteral("Firma A;8.5;\r\n");
    QTest::newRow("two-, three- and four-byte characters")
        << QByteArray("\xC8\x99\xE2\x82\xAC\xF0\x9F\x98\x80") << QStringLiteral("ș€\U0001F600");
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF"
                                                        "Firma")
                                          << QStringLiteral("\uFEFFFirma");
    QTest::newRow("Windows-1250 text")
        << QByteArray("Bac\xE3u") << QStringLiteral("Bac") + escaped({0xE3}) + u'u';
    QTest::newRow("lone continuation byte")
        << QByteArray("a\x80z") << u'a' + escaped({0x80}) + u'z';
    QTest::newRow("truncated sequence before ascii")
        << QByteArray("\xE2\x82;") << escaped({0xE2, 0x82}) + u';';
    QTest::newRow("truncated sequence at end")
        << QByteArray("x\xF0\x9F\x98") << u'x' + escaped({0xF0, 0x9F, 0x98});
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << escaped({0xC0, 0xAF});
    QTest::newRow("overlong three-byte")
        << QByteArray("\xE0\x80\xAF") << escaped({0xE0, 0x80, 0xAF});
    QTest::newRow("overlong four-byte")
        << QByteArray("\xF0\x8F\xBF\xBF") << escaped({0xF0, 0x8F, 0xBF, 0xBF});
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << escaped({0xED, 0xA0, 0x80});
    QTest::newRow("past U+10FFFF")
        << QByteArray("\xF4\x90\x80\x80") << escaped({0xF4, 0x90, 0x80, 0x80});
    QTest::newRow("bytes never in UTF-8")
        << QByteArray("\xF5\xFE\xFF") << escaped({0xF5, 0xFE, 0xFF});
    QTest::newRow("highest code point")
        << QByteArray("\xF4\x8F\xBF\xBF") << QStringLiteral("\U0010FFFF");
    QTest::newRow("NUL is an ordinary character")
        << QByteArray("a\0b", 3) << QStringView(u"a\0b", 3).toString();
}

void TestTextCodec8::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(decode8(bytes), text);
    QCOMPARE(encode8(text), bytes);
}

// Every lead byte followed by up to three bytes from a set that reaches each branch of the
// decoder: whatever the bytes, they come back unchanged, and valid UTF-8 decodes as Qt decodes it.
void TestTextCodec8::everyShortSequenceRoundTrips()
{
    const std::array<uchar, 20> follow{0x00, 0x3B, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                       0xC0, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    QString fault;
    const auto check = [&fault](const QByteArray& bytes) {
        if (fault.isEmpty())
            fault = codecFault(bytes);
    };

    for (int lead = 0; lead < 256; ++lead) {
        const QByteArray one(1, char(lead));
        check(one);
        for (uchar b1 : follow) {
            const QByteArray two = one + char(b1);
            check(two);
            for (uchar b2 : follow) {
                const QByteArray three = two + char(b2);
                check(three);
                for (uchar b3 : follow)
                    check(three + char(b3));
            }
        }
        if (!fault.isEmpty())
            QFAIL(qPrintable(fault));
    }
}

// The list file is decoded field by field from views into one buffer: a character cut off by
// the end of a view must not be completed from the bytes after it.
void TestTextCodec8::decodingStopsAtTheEndOfTheView()
{
    const QByteArray euro("\xE2\x82\xAC");
    QCOMPARE(decode8(QByteArrayView(euro).first(2)),
             QString(QChar(char16_t(0xDCE2))) + QChar(char16_t(0xDC82)));
    QCOMPARE(decode8(QByteArrayView(euro).first(3)), QStringLiteral("\u20AC"));
}

void TestTextCodec8::loneSurrogateEncodesAsReplacement()
{
    // Text that did not come from decode8(), such as a lone high surrogate, has no byte of its
    // own; it must still give valid UTF-8 rather than a stray byte.
    QCOMPARE(encode8(QStringLiteral("a") + QChar(char16_t(0xD800)) + u'b'),
             QByteArray("a\xEF\xBF\xBD"
                        "b"));
    QCOMPARE(encode8(QString(QChar(char16_t(0xDC10)))), QByteArray("\xEF\xBF\xBD"));
}

void TestTextCodec8::characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("n");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("left");

    const QString pairs = QStringLiteral("\U0001F600\U0001F601\U0001F602");
    const QString withEscapes = decode8("a\xFF\xFE"
                                        "b");

    QTest::newRow("ascii cut") << QStringLiteral("abcdef") << qsizetype(4) << qsizetype(6)
                               << QStringLiteral("abcd");
    QTest::newRow("shorter than n")
        << QStringLiteral("abc") << qsizetype(20) << qsizetype(3) << QStringLiteral("abc");
    QTest::newRow("zero") << QStringLiteral("abc") << qsizetype(0) << qsizetype(3) << QString();
    QTest::newRow("negative") << QStringLiteral("abc") << qsizetype(-1) << qsizetype(3)
                              << QString();
    QTest::newRow("pairs count once") << pairs << qsizetype(2) << qsizetype(3) << pairs.left(4);
    QTest::newRow("pair not split after ascii")
        << QStringLiteral("x\U0001F600") << qsizetype(1) << qsizetype(2) << QStringLiteral("x");
    QTest::newRow("n units would split a pair") << QStringLiteral("ab\U0001F600cd") << qsizetype(3)
                                                << qsizetype(5) << QStringLiteral("ab\U0001F600");
    QTest::newRow("escaped bytes count once")
        << withEscapes << qsizetype(3) << qsizetype(4) << withEscapes.left(3);
    QTest::newRow("lone high surrogate at end")
        << QStringLiteral("ab") + QChar(char16_t(0xD83D)) << qsizetype(3) << qsizetype(3)
        << QStringLiteral("ab") + QChar(char16_t(0xD83D));
}

void TestTextCodec8::characters()
{
    QFETCH(QString, text);
    QFETCH(qsizetype, n);
    QFETCH(qsizetype, count);
    QFETCH(QString, left);

    QCOMPARE(characterCount(text), count);
    QCOMPARE(leftCharacters(text, n), left);
}

QTEST_GUILESS_MAIN(TestTextCodec8)
#include "tst_textcodec8.moc"
