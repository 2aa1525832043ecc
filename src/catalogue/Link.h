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

    // A copy of the field's text; absent for the picture field.
    std::optional<QString> value(Field field) const;
    // The field's text where it is kept, without a copy: valid until the link changes.
    std::optional<QStringView> view(Field field) const;
    // Stores at most fieldWidth() characters of text, cutting the rest without complaint.
    // Throws Error for the picture field, which holds no value.
    void setValue(Field field, QString text);

    // The link of a list-file line, decoded: each field followed by ";", the first fields only,
    // nothing after the last ";".
    static Link fromFields(QString fields);

    bool operator==(const Link& other) const;

private:
    // fromFields() by setValue(), which cuts each field to its width.
    static Link assignedOneByOne(QStringView fields);

    // The texts of all fields live in one string, each as an offset and a length: a million
    // links loaded from a list file take a million allocations instead of five million. Fields
    // are at most 1000 characters, so the line fits 16-bit offsets.
    struct Span
    {
        quint16 start = 0;
        quint16 length = 0;
    };

    QString m_text;
    std::array<Span, StoredFieldCount> m_spans{};
    quint8 m_present = 0; // a bit per field
};
