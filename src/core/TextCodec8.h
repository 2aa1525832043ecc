#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The launcher's files are 8-bit text in the system's encoding: the ANSI code page on Windows,
// UTF-8 elsewhere. Decoding and encoding round-trip every byte sequence, so a file that is not
// valid in that encoding is written back exactly as it was read.

// Bytes to text. On UTF-8 systems a byte that is not part of a valid sequence becomes the lone
// surrogate U+DC00 + byte; a leading byte-order mark is kept as U+FEFF.
QString decode8(QByteArrayView bytes);

// Text to bytes; the inverse of decode8(). In a single-byte ANSI code page, S and T with a comma
// below are written as their cedilla forms, and other characters the code page lacks as Windows
// writes them ("?").
QByteArray encode8(QStringView text);

// Whether encode8() keeps every character of the text: false when some character would be
// written as "?" or as a look-alike letter (S and T with a comma below count as kept, in their
// cedilla forms). Paths handed to other programs are refused when this is false.
bool encodable8(QStringView text);

// Number of characters: a surrogate pair counts once, and so does an escaped byte.
qsizetype characterCount(QStringView text);

// The first n characters of text, never splitting a surrogate pair; empty when n <= 0.
QString leftCharacters(QStringView text, qsizetype n);
