#pragma once

#include "core/TextCodec8.h"

#include <QDir>
#include <QFile>
#include <QString>

// Fixtures that must survive the system's 8-bit text. Where that text is UTF-8, the Romanian
// letters with comma below take two bytes each; the ANSI code pages of Windows hold no comma
// letters, so there the letters are the bytes 0xBA and 0xFE ("ş" and "ţ" in code page 1250),
// one byte each.
namespace LocalText {

// The letter as the system's 8-bit text holds it: itself, or on Windows the code-page byte.
inline QString localLetter([[maybe_unused]] char16_t unicode, [[maybe_unused]] char ansiByte)
{
#ifdef Q_OS_WIN
    return decode8(QByteArrayView(&ansiByte, 1));
#else
    return QString(QChar(unicode));
#endif
}

inline QString letterS()
{
    return localLetter(u'\u0219', '\xBA');
}

inline QString letterT()
{
    return localLetter(u'\u021B', '\xFE');
}

// Bytes the letter takes in the system's 8-bit text.
inline qsizetype byteLength(const QString& text)
{
    return encode8(text).size();
}

// True when the system's 8-bit text carries the text unchanged.
inline bool holds(const QString& text)
{
    return decode8(encode8(text)) == text;
}

// True when the folder's file system tells "a" and "A" apart.
inline bool namesDifferByCase(const QString& folder)
{
    const QString probe = QDir(folder).filePath(QStringLiteral("case-probe"));
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return true;
    file.close();
    const bool differ = !QFile::exists(QDir(folder).filePath(QStringLiteral("CASE-PROBE")));
    QFile::remove(probe);
    return differ;
}

} // namespace LocalText
