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

const std::optional<QString>& Link::value(Field field) const
{
    static const std::optional<QString> absent;
    return field == Imagine ? absent : m_values[field];
}

void Link::setValue(Field field, QString text)
{
    if (field == Imagine)
        throw Error(QStringLiteral("The field %1 is calculated and cannot be assigned")
                        .arg(fieldName(field)));
    const qsizetype width = fieldWidth(field);
    // Moved, not copied: a list file of a million links sets five million values.
    m_values[field] = text.size() <= width ? std::move(text) : leftCharacters(text, width);
}
