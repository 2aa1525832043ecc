#include "LinkValidation.h"

#include "core/TextCodec8.h"

#include <array>

namespace {

struct Check
{
    const QString LinkValidation::Fields::*field;
    LinkValidation::Field id;
    const char* label;        // as the editor shows it
    const char* emptyMessage; // the message the user knows for an empty field
};

constexpr std::array<Check, 5> Checks{{
    {&LinkValidation::Fields::versiune, LinkValidation::Field::Versiune, "Versiune",
     "Nu ati completat versiunea"},
    {&LinkValidation::Fields::denumire, LinkValidation::Field::Denumire, "Denumire",
     "Nu ati completat denumirea"},
    {&LinkValidation::Fields::caleExe, LinkValidation::Field::CaleExe, "Cale executabil Kaldoria",
     "Nu ati completat Cale executabil"},
    {&LinkValidation::Fields::caleBd, LinkValidation::Field::CaleBd, "Cale baza de date Kaldoria",
     "Nu ati completat Cale baza de date"},
    {&LinkValidation::Fields::netDir, LinkValidation::Field::NetDir, "NETDIR",
     "Nu ati completat Cale NETDIR"},
}};

// The list file has no escaping: ";" ends a field and CR or LF ends the line, so such a value
// would shift the link's fields at the next start.
bool splitsLine(const QString& text)
{
    return text.contains(u';') || text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

LinkValidation::Problem LinkValidation::check(const Fields& fields)
{
    for (const Check& check : Checks) {
        if ((fields.*check.field).isEmpty())
            return {QString::fromLatin1(check.emptyMessage), check.id};
    }
    for (const Check& check : Checks) {
        const QString& text = fields.*check.field;
        if (splitsLine(text))
            return {QStringLiteral("Campul %1 nu poate contine caracterul ; sau sfarsit de rand")
                        .arg(QLatin1String(check.label)),
                    check.id};
        // The reader stops at a NUL byte, which would drop every link after this one.
        if (text.contains(QChar::Null))
            return {QStringLiteral("Campul %1 nu poate contine caracterul NUL")
                        .arg(QLatin1String(check.label)),
                    check.id};
    }
    if (encode8(fields.netDir).size() > NetDirMaxLength)
        return {QStringLiteral("Calea NETDIR nu poate avea mai mult de %1 de caractere")
                    .arg(NetDirMaxLength),
                Field::NetDir};
    return {};
}
