// config.ini sits beside the program and may have been edited by hand or by another tool.
// The input is "section NUL key NUL value NUL content": the first three pieces are what the
// launcher asks for or stores, the rest is the file as found.

#include "FuzzCheck.h"

#include "settings/IniFile.h"

namespace {

// No value read from a file can hold a line break, so this tells "missing" apart.
const QString Missing = QStringLiteral("\n<missing>");

bool hasBreakOrNul(const QByteArray& bytes)
{
    return bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0');
}

bool hasBlankEnds(const QByteArray& bytes)
{
    return bytes.trimmed().size() != bytes.size();
}

// What the file form can store and give back unchanged. It has no quoting, so a name or value
// with a line break or a NUL, the character that ends it ("]" a section, "=" a key), blanks at
// its ends (the reader trims), or one pair of quotes around a value (the reader drops them)
// reads back as something else. A key must not start with "[" either: "[a=b]" is a section.
bool storable(const QString& section, const QString& key, const QString& value)
{
    const QByteArray s = section.toUtf8();
    const QByteArray k = key.toUtf8();
    const QByteArray v = value.toUtf8();
    if (hasBreakOrNul(s) || hasBreakOrNul(k) || hasBreakOrNul(v))
        return false;
    if (hasBlankEnds(s) || hasBlankEnds(k) || hasBlankEnds(v))
        return false;
    if (s.contains(']') || k.isEmpty() || k.contains('=') || k.startsWith('['))
        return false;
    const bool quoted =
        v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
    return !quoted;
}

qsizetype commonPrefix(const QByteArray& a, const QByteArray& b)
{
    const qsizetype limit = std::min(a.size(), b.size());
    qsizetype n = 0;
    while (n < limit && a.at(n) == b.at(n))
        ++n;
    return n;
}

qsizetype commonSuffix(const QByteArray& a, const QByteArray& b, qsizetype prefix)
{
    const qsizetype limit = std::min(a.size(), b.size()) - prefix;
    qsizetype n = 0;
    while (n < limit && a.at(a.size() - 1 - n) == b.at(b.size() - 1 - n))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray rest = fuzzBytes(data, size);
    QString pieces[3];
    for (QString& piece : pieces) {
        const qsizetype nul = rest.indexOf('\0');
        if (nul < 0)
            break;
        piece = QString::fromUtf8(rest.first(nul));
        rest.remove(0, nul + 1);
    }
    const QString& section = pieces[0];
    const QString& key = pieces[1];
    const QString& value = pieces[2];
    const QByteArray& content = rest;

    const bool existed = IniFile::readString(content, section, key, Missing) != Missing;
    const QByteArray written = IniFile::writeString(content, section, key, value);

    // Every byte outside the changed line is kept: what differs lies between a common head and
    // a common tail, and on the old side it is part of one line at most.
    const qsizetype head = commonPrefix(content, written);
    const qsizetype tail = commonSuffix(content, written, head);
    const QByteArray removed = content.mid(head, content.size() - head - tail);
    const QByteArray added = written.mid(head, written.size() - head - tail);
    FUZZ_CHECK(!removed.contains('\r') && !removed.contains('\n'));
    // A new entry or section is inserted; nothing is taken away for it.
    FUZZ_CHECK(existed || removed.isEmpty());

    if (!storable(section, key, value))
        return 0;
    FUZZ_CHECK(IniFile::readString(written, section, key, Missing) == value);
    // Changing an entry stays on its line.
    FUZZ_CHECK(!existed || (!added.contains('\r') && !added.contains('\n')));
    // Storing the same value again changes nothing.
    FUZZ_CHECK(IniFile::writeString(written, section, key, value) == written);
    return 0;
}
