#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// One installation of the accounting application as the catalogue keeps it: five texts, each of
// which may be absent (never assigned) rather than empty, and the picture field, which nothing
// ever fills.
class Link
{
public:
    // The stored fields in list-file order, then the calculated picture field.
    enum Field
    {
        Denumire,
        Versiunea,
        CaleBD,
        CALEEXE,
        NETDIR,
        Imagine
    };
    static constexpr int StoredFieldCount = 5;

    // Names are matched without regard to case: callers spell them "VERSIUNEA" or "caleexe".
    static std::optional<Field> fieldFromName(QStringView name);
    static QString fieldName(Field field);
    // Maximum length in characters; 0 for the picture field.
    static qsizetype fieldWidth(Field field);

    const std::optional<QString>& value(Field field) const;
    // Stores at most fieldWidth() characters of text, cutting the rest without complaint.
    // Throws Error for the picture field, which holds no value.
    void setValue(Field field, QString text);

    bool operator==(const Link&) const = default;

private:
    std::array<std::optional<QString>, StoredFieldCount> m_values;
};
