#include "IniFile.h"

#include "core/Errors.h"
#include "core/SaveFile.h"
#include "core/TextCodec8.h"

#include <QFile>
#include <QSaveFile>

#include <optional>
#include <vector>

namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// A file that starts with UTF-8's byte-order mark was saved as UTF-8 (Notepad
// does so), and is read and written as UTF-8 on every system. Any other file is in
// the system's 8-bit code page, as the profile functions read it: the ANSI code
// page on Windows.
struct Encoding
{
    explicit Encoding(const QByteArray& content)
        : utf8(content.startsWith(ByteOrderMark))
    {}
    QString decode(QByteArrayView bytes) const
    {
        return utf8 ? QString::fromUtf8(bytes) : decode8(bytes);
    }
    QByteArray encode(const QString& text) const { return utf8 ? text.toUtf8() : encode8(text); }

    bool utf8;
};

// One physical line of the file: its bytes without the line end, and the line end.
struct Line
{
    qsizetype begin = 0;
    qsizetype length = 0;
    qsizetype endLength = 0; // 0 for a last line without a line end
};

std::vector<Line> splitLines(const QByteArray& content)
{
    std::vector<Line> lines;
    // An editor that saves UTF-8 may put a byte-order mark first; it belongs to no
    // line, so the section after it is found, and it is kept as it was.
    qsizetype start = content.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    const qsizetype size = content.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = content.at(i);
        if (c == '\n' || c == '\r') {
            const qsizetype endLength =
                (c == '\r' && i + 1 < size && content.at(i + 1) == '\n') ? 2 : 1;
            lines.push_back({start, i - start, endLength});
            i += endLength - 1;
            start = i + 1;
        }
    }
    if (start < size)
        lines.push_back({start, size - start, 0});
    return lines;
}

QByteArray trimmed(QByteArrayView bytes)
{
    return bytes.trimmed().toByteArray();
}

bool sameName(const Encoding& encoding, QByteArrayView a, const QString& b)
{
    return encoding.decode(a).compare(b, Qt::CaseInsensitive) == 0;
}

// "[name]" with blanks allowed around; returns the name.
std::optional<QByteArray> sectionName(QByteArrayView line)
{
    const QByteArray text = trimmed(line);
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    if (close < 0)
        return std::nullopt;
    return trimmed(QByteArrayView(text).sliced(1, close - 1));
}

struct Entry
{
    QByteArray key;
    QByteArray value;
};

std::optional<Entry> entryOf(QByteArrayView line)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    Entry entry{trimmed(line.first(equals)), trimmed(line.sliced(equals + 1))};
    if (entry.key.isEmpty())
        return std::nullopt;
    // The profile functions drop one pair of matching quotes around a value.
    const QByteArray& v = entry.value;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        entry.value = v.sliced(1, v.size() - 2);
    return entry;
}

struct Location
{
    std::optional<size_t> sectionLine; // index of the "[section]" line
    std::optional<size_t> keyLine;     // index of the "key=value" line inside it
    size_t lastContentLine = 0;        // last non-blank line of the section
};

Location locate(const QByteArray& content, const std::vector<Line>& lines, const QString& section,
                const QString& key)
{
    Location where;
    const Encoding encoding(content);
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView line(content.constData() + lines[i].begin, lines[i].length);
        if (const auto name = sectionName(line)) {
            if (inSection)
                break; // the first section of that name is the one that counts
            inSection = sameName(encoding, *name, section);
            if (inSection) {
                where.sectionLine = i;
                where.lastContentLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!line.trimmed().isEmpty())
            where.lastContentLine = i;
        if (const auto entry = entryOf(line); entry && sameName(encoding, entry->key, key)) {
            where.keyLine = i;
            break;
        }
    }
    return where;
}

QByteArray lineEndOf(const QByteArray& content)
{
    const qsizetype lf = content.indexOf('\n');
    if (lf > 0 && content.at(lf - 1) == '\r')
        return QByteArrayLiteral("\r\n");
    if (lf >= 0)
        return QByteArrayLiteral("\n");
    if (content.contains('\r'))
        return QByteArrayLiteral("\r");
    return QByteArrayLiteral("\r\n");
}

} // namespace

IniFile::IniFile(const QString& path)
    : m_path(path)
{}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return defaultValue;
    return readString(file.readAll(), section, key, defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    QByteArray content;
    QFile existing(m_path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("Unable to write to %1").arg(m_path));
        content = existing.readAll();
        existing.close();
    }
    QSaveFile file(m_path);
    const QByteArray updated = writeString(content, section, key, value);
    if (!SaveFile::saveWhole(file, updated))
        throw Error(QStringLiteral("Unable to write to %1").arg(m_path));
}

QString IniFile::readString(const QByteArray& content, const QString& section, const QString& key,
                            const QString& defaultValue)
{
    const auto lines = splitLines(content);
    const Location where = locate(content, lines, section, key);
    if (!where.keyLine)
        return defaultValue;
    const Line& line = lines[*where.keyLine];
    return Encoding(content).decode(
        entryOf(QByteArrayView(content.constData() + line.begin, line.length))->value);
}

QByteArray IniFile::writeString(const QByteArray& content, const QString& section,
                                const QString& key, const QString& value)
{
    const auto lines = splitLines(content);
    const Location where = locate(content, lines, section, key);
    const QByteArray eol = lineEndOf(content);
    const Encoding encoding(content);
    const QByteArray entry = encoding.encode(key) + '=' + encoding.encode(value);

    if (where.keyLine) {
        const Line& line = lines[*where.keyLine];
        return content.first(line.begin) + entry + content.sliced(line.begin + line.length);
    }
    if (where.sectionLine) {
        // The new key goes after the section's last entry, before any blank lines.
        const Line& after = lines[where.lastContentLine];
        const qsizetype at = after.begin + after.length + after.endLength;
        QByteArray head = content.first(at);
        if (after.endLength == 0)
            head += eol;
        return head + entry + eol + content.sliced(at);
    }
    QByteArray result = content;
    if (!result.isEmpty() && !result.endsWith('\n') && !result.endsWith('\r'))
        result += eol;
    result += '[' + encoding.encode(section) + ']' + eol + entry + eol;
    return result;
}
