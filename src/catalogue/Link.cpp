#include "Link.h"

#include "core/Errors.h"
#include "core/TextCodec8.h"

namespace {

struct FieldInfo
{
    QStringView name;
    qsizetype width;
};

// Indexed by Link::Field.
constexpr std::array<FieldInfo, Link::StoredFieldCount + 1> Fields{{
    {u"Denumire", 100},
    {u"Versiunea", 20},
    {u"CaleBD", 1000},
    {u"CALEEXE", 1000},
    {u"NETDIR", 1000},
    {u"Imagine", 0},
}};

} // namespace

std::optional<Link::Field> Link::fieldFromName(QStringView name)
{
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        if (name.compare(Fields[i].name, Qt::CaseInsensitive) == 0)
            return Field(i);
    }
    return std::nullopt;
}

QString Link::fieldName(Field field)
{
    return Fields[field].name.toString();
}

qsizetype Link::fieldWidth(Field field)
{
    return Fields[field].width;
}

std::optional<QStringView> Link::view(Field field) const
{
    if (field == Imagine || !(m_present & (1u << field)))
        return std::nullopt;
    return QStringView(m_text).sliced(m_spans[field].start, m_spans[field].length);
}

std::optional<QString> Link::value(Field field) const
{
    const std::optional<QStringView> text = view(field);
    return text ? std::optional<QString>(text->toString()) : std::nullopt;
}

void Link::setValue(Field field, QString text)
{
    if (field == Imagine)
        throw Error(QStringLiteral("The field %1 is calculated and cannot be assigned")
                        .arg(fieldName(field)));
    if (const qsizetype width = fieldWidth(field);
        text.size() > width && characterCount(text) > width)
        text = leftCharacters(text, width);
    // The fields are laid out afresh, the new one in its place.
    QString laidOut;
    std::array<Span, StoredFieldCount> spans{};
    const quint8 present = m_present | quint8(1u << field);
    for (int i = 0; i < StoredFieldCount; ++i) {
        if (!(present & (1u << i)))
            continue;
        const QStringView fieldText = i == field ? QStringView(text) : *view(Field(i));
        spans[i] = {quint16(laidOut.size()), quint16(fieldText.size())};
        laidOut += fieldText;
    }
    m_text = std::move(laidOut);
    m_spans = spans;
    m_present = present;
}

Link Link::fromFields(QString fields)
{
    Link link;
    link.m_text = std::move(fields);
    const QStringView text(link.m_text);
    qsizetype start = 0;
    for (int field = 0; field < StoredFieldCount; ++field) {
        const qsizetype separator = text.indexOf(u';', start);
        if (separator < 0)
            break;
        const QStringView value = text.sliced(start, separator - start);
        const qsizetype width = fieldWidth(Field(field));
        if (value.size() > width && characterCount(value) > width)
            return assignedOneByOne(text); // a field to cut: the rare way
        link.m_spans[field] = {quint16(start), quint16(value.size())};
        link.m_present |= quint8(1u << field);
        start = separator + 1;
    }
    return link;
}

Link Link::assignedOneByOne(QStringView fields)
{
    Link link;
    qsizetype start = 0;
    for (int field = 0; field < StoredFieldCount; ++field) {
        const qsizetype separator = fields.indexOf(u';', start);
        if (separator < 0)
            break;
        link.setValue(Field(field), fields.sliced(start, separator - start).toString());
        start = separator + 1;
    }
    return link;
}

bool Link::operator==(const Link& other) const
{
    if (m_present != other.m_present)
        return false;
    for (int field = 0; field < StoredFieldCount; ++field) {
        if (view(Field(field)) != other.view(Field(field)))
            return false;
    }
    return true;
}
