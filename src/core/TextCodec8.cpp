#include "TextCodec8.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

bool isAscii(QByteArrayView bytes)
{
    uchar any = 0;
    for (const char c : bytes)
        any |= uchar(c);
    return any < 0x80;
}

// Length in UTF-16 units of the character that starts at i.
qsizetype characterLength(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

// A byte that is not part of a valid UTF-8 sequence is carried as U+DC00 + byte. Such a lone
// surrogate never comes out of valid UTF-8, so the encoder can tell it apart and write the byte.
constexpr char16_t EscapeBase = 0xDC00;
constexpr char16_t ReplacementCharacter = 0xFFFD;

// Hand-written because Qt's UTF-8 decoder turns an invalid sequence into U+FFFD and drops a
// leading byte-order mark, and its encoder writes a replacement for a lone surrogate: the original
// bytes are lost either way, and a list file would not be saved back as it was read.
QString decodeUtf8Escaped(QByteArrayView bytes)
{
    // Every byte gives at most one UTF-16 unit: a four-byte sequence gives two.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();

    while (p < end) {
        const uchar lead = *p;
        if (lead < 0x80) {
            *out++ = lead;
            ++p;
            continue;
        }

        qsizetype trailCount = 0;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailCount = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailCount = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailCount = 3;
            code = lead & 0x07;
        }

        bool valid = trailCount > 0 && end - p > trailCount;
        for (qsizetype i = 1; valid && i <= trailCount; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, encoded surrogates and values past U+10FFFF are not UTF-8.
        if (valid && trailCount == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        if (valid && trailCount == 3 && (code < 0x10000 || code > 0x10FFFF))
            valid = false;

        if (!valid) {
            // Only the lead byte is escaped; the bytes after it are looked at afresh.
            *out++ = char16_t(EscapeBase + lead);
            ++p;
            continue;
        }
        if (code >= 0x10000) {
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        } else {
            *out++ = char16_t(code);
        }
        p += trailCount + 1;
    }
    text.truncate(out - begin);
    return text;
}

QByteArray encodeUtf8Escaped(QStringView text)
{
    // At most three bytes per UTF-16 unit: a surrogate pair takes four bytes for two units.
    QByteArray bytes(text.size() * 3, Qt::Uninitialized);
    auto* const begin = reinterpret_cast<uchar*>(bytes.data());
    uchar* out = begin;
    const auto put3 = [&out](char32_t code) {
        *out++ = uchar(0xE0 | (code >> 12));
        *out++ = uchar(0x80 | ((code >> 6) & 0x3F));
        *out++ = uchar(0x80 | (code & 0x3F));
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            *out++ = uchar(u);
        } else if (u < 0x800) {
            *out++ = uchar(0xC0 | (u >> 6));
            *out++ = uchar(0x80 | (u & 0x3F));
        } else if (characterLength(text, i) == 2) {
            const char32_t code = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            *out++ = uchar(0xF0 | (code >> 18));
            *out++ = uchar(0x80 | ((code >> 12) & 0x3F));
            *out++ = uchar(0x80 | ((code >> 6) & 0x3F));
            *out++ = uchar(0x80 | (code & 0x3F));
            ++i;
        } else if (u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF) {
            *out++ = uchar(u - EscapeBase);
        } else if (QChar::isSurrogate(u)) {
            // Any other lone surrogate has no byte form; decode8() never produces one.
            put3(ReplacementCharacter);
        } else {
            put3(u);
        }
    }
    bytes.truncate(out - begin);
    return bytes;
}

#ifdef Q_OS_WIN
// Windows can be set to use UTF-8 as its ANSI code page; its own conversion would then replace
// invalid bytes, so the escaping codec serves there as well.
bool ansiCodePageIsUtf8()
{
    static const bool utf8 = GetACP() == CP_UTF8;
    return utf8;
}

// Romanian keyboards type S and T with a comma below (U+0218..U+021B), which no single-byte ANSI
// code page holds: Windows would write "?" in their place. Code page 1250 has the same letters
// with a cedilla, the form Romanian text had before Unicode, so they are written that way.
QString withCedillas(QStringView text)
{
    QString folded = text.toString();
    for (QChar& c : folded) {
        switch (c.unicode()) {
        case 0x0218:
            c = QChar(0x015E);
            break;
        case 0x0219:
            c = QChar(0x015F);
            break;
        case 0x021A:
            c = QChar(0x0162);
            break;
        case 0x021B:
            c = QChar(0x0163);
            break;
        default:
            break;
        }
    }
    return folded;
}
#endif

} // namespace

QString decode8(QByteArrayView bytes)
{
    // Most texts are plain ASCII, the same characters in UTF-8 and in every ANSI code page, and
    // Qt widens those many bytes at a time.
    if (!bytes.isEmpty() && isAscii(bytes))
        return QString::fromLatin1(bytes);
#ifdef Q_OS_WIN
    // The single-byte ANSI code pages give every byte a character, and WideCharToMultiByte
    // maps it back.
    if (!ansiCodePageIsUtf8())
        return QString::fromLocal8Bit(bytes);
#endif
    return decodeUtf8Escaped(bytes);
}

QByteArray encode8(QStringView text)
{
#ifdef Q_OS_WIN
    if (!ansiCodePageIsUtf8())
        return withCedillas(text).toLocal8Bit();
#endif
    return encodeUtf8Escaped(text);
}

bool encodable8(QStringView text)
{
#ifdef Q_OS_WIN
    if (!ansiCodePageIsUtf8()) {
        const QString folded = withCedillas(text);
        if (folded.isEmpty())
            return true;
        // Without WC_NO_BEST_FIT_CHARS Windows would pick a look-alike ("a" for a letter with a
        // breve in code page 1252) and report nothing.
        BOOL usedDefault = FALSE;
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS,
                                             reinterpret_cast<const wchar_t*>(folded.utf16()),
                                             int(folded.size()), nullptr, 0, nullptr, &usedDefault);
        return size > 0 && !usedDefault;
    }
#endif
    // UTF-8 holds every character; only a lone surrogate that decode8() did not make has no
    // byte form.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (characterLength(text, i) == 2) {
            ++i;
        } else if (QChar::isSurrogate(u) && !(u >= EscapeBase + 0x80 && u <= EscapeBase + 0xFF)) {
            return false;
        }
    }
    return true;
}

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += characterLength(text, i))
        ++count;
    return count;
}

QString leftCharacters(QStringView text, qsizetype n)
{
    if (text.size() <= n)
        return text.toString();
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < n && end < text.size(); ++taken)
        end += characterLength(text, end);
    return text.left(end).toString();
}
