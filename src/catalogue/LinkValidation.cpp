#include "LinkValidation.h"

#include "core/TextCodec8.h"

#include <array>

namespace {

struct Check
{
    const QString LinkValidation::Fields::*field;
    const char* label;        // as the editor shows it
    const char* emptyMessage; // the message the user knows for an empty field
};

constexpr std::array<Check, 5> Checks{{
    {&LinkValidation::Fields::versiune, "Versiune", "Nu ati completat versiunea"},
    {&LinkValidation::Fields::denumire, "Denumire", "Nu ati completat denumirea"},
    {&LinkValidation::Fields::caleExe, "Cale executabil Kaldoria",
     "Nu ati completat Cale executabil"},
    {&LinkValidation::Fields::caleBd, "Cale baza de date Kaldoria",
     "Nu ati completat Cale baza de date"},
    {&LinkValidation::Fields::netDir, "NETDIR", "Nu ati completat Cale NETDIR"},
}};

// The list file has no escaping: ";" ends a field and CR or LF ends the line, so such a value
// would shift the link's fields at the next start.
bool splitsLine(const QString& text)
{
    return text.contains(u';') || text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

QString LinkValidation::firstProblem(const Fields& fields)
{
    for (const Check& check : Checks) {
        if ((fields.*check.field).isEmpty())
            return QString::fromLatin1(check.emptyMessage);
    }
    for (const Check& check : Checks) {
        const QString& text = fields.*check.field;
        if (splitsLine(text))
            return QStringLiteral("Campul %1 nu poate contine caracterul ; sau sfarsit de rand")
                .arg(QLatin1String(check.label));
        // The reader stops at a NUL byte, which would drop every link after this one.
        if (text.contains(QChar::Null))
            return QStringLiteral("Campul %1 nu poate contine caracterul NUL")
                .arg(QLatin1String(check.label));
    }
    if (encode8(fields.netDir).size() > NetDirMaxLength)
        return QStringLiteral("Calea NETDIR nu poate avea mai mult de %1 de caractere")
            .arg(NetDirMaxLength);
    return {};
}
