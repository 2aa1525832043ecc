#include "LinkValidation.h"

#include "core/TextCodec8.h"

#include <QStringList>

#include <array>

namespace {

struct Check
{
    const QString LinkValidation::Fields::*field;
    LinkValidation::Field id;
    const char* label;        // as the editor shows it
    const char* emptyMessage; // the message the user knows for an empty field
    bool path;                // names a file or folder
};

constexpr std::array<Check, 5> Checks{{
    {&LinkValidation::Fields::versiune, LinkValidation::Field::Versiune, "Versiune",
     "Nu ati completat versiunea", false},
    {&LinkValidation::Fields::denumire, LinkValidation::Field::Denumire, "Denumire",
     "Nu ati completat denumirea", false},
    {&LinkValidation::Fields::caleExe, LinkValidation::Field::CaleExe, "Cale executabil Kaldoria",
     "Nu ati completat Cale executabil", true},
    {&LinkValidation::Fields::caleBd, LinkValidation::Field::CaleBd, "Cale baza de date Kaldoria",
     "Nu ati completat Cale baza de date", true},
    {&LinkValidation::Fields::netDir, LinkValidation::Field::NetDir, "NETDIR",
     "Nu ati completat Cale NETDIR", true},
}};

// The list file has no escaping: ";" ends a field and CR or LF ends the line, so such a value
// would shift the link's fields at the next start.
bool splitsLine(const QString& text)
{
    return text.contains(u';') || text.contains(u'\r') || text.contains(u'\n');
}

// The characters of text that the list file's 8-bit encoding does not give back as they were,
// each once, in the order they first occur. Empty on systems whose encoding is UTF-8.
QStringList lostCharacters(const QString& text)
{
    QStringList lost;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QStringView character = QStringView(text).mid(i, length);
        if (decode8(encode8(character)) != character && !lost.contains(character))
            lost << character.toString();
        i += length;
    }
    return lost;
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
    // A name may lose a letter it has no room for in the code page (Windows writes "ș" as "ş"),
    // but a path that changes names another file or folder: after the next start the launch
    // would start nothing, or point the engine at other data.
    for (const Check& check : Checks) {
        if (!check.path)
            continue;
        if (const QStringList lost = lostCharacters(fields.*check.field); !lost.isEmpty())
            return {QStringLiteral("Campul %1 contine caractere pe care sistemul nu le poate "
                                   "salva in Setup.dat: %2. Calea salvata ar indica alt loc; "
                                   "alegeti o cale fara aceste caractere.")
                        .arg(QLatin1String(check.label), lost.join(u' ')),
                    check.id};
    }
    if (encode8(fields.netDir).size() > NetDirMaxLength)
        return {QStringLiteral("Calea NETDIR nu poate avea mai mult de %1 de caractere")
                    .arg(NetDirMaxLength),
                Field::NetDir};
    return {};
}
