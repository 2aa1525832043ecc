#include "ListFile.h"

#include "catalogue/VirtualTable.h"
#include "core/Errors.h"
#include "core/SaveFile.h"
#include "core/TextCodec8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace {

// The first c in [p, end), or end.
const char* findByte(const char* p, const char* end, char c)
{
    const void* hit = p < end ? std::memchr(p, c, std::size_t(end - p)) : nullptr;
    return hit ? static_cast<const char*>(hit) : end;
}

#ifdef Q_OS_WIN
// The fields of [begin, end), each followed by ";", decoded one by one.
Link parseFieldByField(const char* begin, const char* end)
{
    Link link;
    const char* fieldStart = begin;
    for (int field = 0; field < Link::StoredFieldCount && fieldStart < end; ++field) {
        const char* separator = findByte(fieldStart, end, ';');
        link.setValue(Link::Field(field),
                      decode8(QByteArrayView(fieldStart, separator - fieldStart)));
        fieldStart = separator + 1;
    }
    return link;
}
#endif

// ";", CR and LF never occur inside a multi-byte character, neither in UTF-8 nor in the trail
// bytes of the Windows code pages, so lines and fields are split as bytes. The fields are decoded
// in one piece, up to the fifth ";": whatever follows is not a field.
Link parseLine(const char* begin, const char* end)
{
    const char* fieldsEnd = begin;
    int separators = 0;
    for (; separators < Link::StoredFieldCount; ++separators) {
        const char* separator = findByte(fieldsEnd, end, ';');
        if (separator == end)
            break;
        fieldsEnd = separator + 1;
    }
    if (separators == 0)
        return Link();
    QString fields = decode8(QByteArrayView(begin, fieldsEnd - begin));
#ifdef Q_OS_WIN
    // Windows could read a double-byte code page's lead byte and the ";" after it, which is no
    // character of that code page, as one character: such a line is decoded field by field.
    if (fields.count(u';') != separators)
        return parseFieldByField(begin, fieldsEnd);
#endif
    return Link::fromFields(std::move(fields));
}

// The first CR or LF at or after a position, for positions that only move forward. Each is
// found with memchr, which compares many bytes at a time, and each byte of the text is searched
// once: a line of 80 bytes costs two short searches instead of a loop over its bytes.
class LineEnds
{
public:
    LineEnds(const char* begin, const char* end)
        : m_end(end)
        , m_cr(findByte(begin, end, '\r'))
        , m_lf(findByte(begin, end, '\n'))
    {}

    const char* from(const char* p)
    {
        if (m_cr < p)
            m_cr = findByte(p, m_end, '\r');
        if (m_lf < p)
            m_lf = findByte(p, m_end, '\n');
        return std::min(m_cr, m_lf);
    }

private:
    const char* m_end;
    const char* m_cr;
    const char* m_lf;
};

std::size_t countLineFeeds(const char* p, const char* end)
{
    std::size_t count = 0;
    for (p = findByte(p, end, '\n'); p < end; p = findByte(p + 1, end, '\n'))
        ++count;
    return count;
}

// Most fields are plain ASCII, the same bytes in every 8-bit encoding: those are
// copied straight into the buffer, without an encoded copy of their own.
void appendEncoded(QByteArray& bytes, QStringView text)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            bytes.truncate(start);
            bytes += encode8(text);
            return;
        }
        *out++ = char(c.unicode());
    }
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The names in path's folder that match path's own name without regard to case, itself included.
QStringList caseVariants(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    QStringList variants;
    const QStringList entries =
        info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            variants.append(entry);
    }
    return variants;
}

} // namespace

std::vector<Link> parseListFile(QByteArrayView bytes)
{
    const char* p = bytes.data();
    // A NUL byte ends the text.
    const char* end = findByte(p, p + bytes.size(), '\0');

    std::vector<Link> links;
    links.reserve(countLineFeeds(p, end) + 1);
    LineEnds lineEnds(p, end);
    while (p < end) {
        const char* lineEnd = lineEnds.from(p);
        links.push_back(parseLine(p, lineEnd));
        // CR LF is one line end; LF CR is two, the CR ending an empty line. A line end at the
        // very end of the text starts no further line.
        p = lineEnd;
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
    }
    return links;
}

QByteArray serializeListFile(const VirtualTable& table)
{
    // Sized once: growing a buffer of many megabytes step by step costs more than the encoding.
    qsizetype size = 0;
    for (int row = 0; row < table.recordCount(); ++row) {
        for (int field = 0; field < Link::StoredFieldCount; ++field) {
            const std::optional<QStringView> value = table.link(row).view(Link::Field(field));
            size += (value ? value->size() : 0) + 1;
        }
        size += 2;
    }
    QByteArray bytes;
    bytes.reserve(size);
    for (int row = 0; row < table.recordCount(); ++row) {
        const Link& link = table.link(row);
        for (int field = 0; field < Link::StoredFieldCount; ++field) {
            // The format has no notation for an absent field; empty is what reads back closest.
            const std::optional<QStringView> value = link.view(Link::Field(field));
            if (value)
                appendEncoded(bytes, *value);
            bytes += ';';
        }
        bytes += "\r\n";
    }
    return bytes;
}

QString findListFile(const QString& path)
{
    const QStringList variants = caseVariants(path);
    if (variants.isEmpty())
        return path;
    // The spelling the writer uses wins: it holds what the last close saved, and a
    // differently spelt copy beside it can only be older.
    const QDir folder = QFileInfo(path).dir();
    if (variants.contains(ListFileWrittenName))
        return folder.filePath(ListFileWrittenName);
    if (QFileInfo::exists(path))
        return path;
    return folder.filePath(variants.first());
}

void readListFile(const QString& path, VirtualTable& table)
{
    QFile file(findListFile(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(nativePath(file.fileName()), file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Error(QStringLiteral("Cannot read file \"%1\". %2")
                        .arg(nativePath(file.fileName()), file.errorString()));
    }
    table.appendLinks(parseListFile(bytes));
}

void writeListFile(const QString& path, const VirtualTable& table)
{
    const QByteArray bytes = serializeListFile(table);
    QSaveFile file(path);
    if (!SaveFile::saveWhole(file, bytes)) {
        throw Error(QStringLiteral("Cannot create file \"%1\". %2")
                        .arg(nativePath(path), file.errorString()));
    }
}
