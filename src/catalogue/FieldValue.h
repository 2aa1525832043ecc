#pragma once

#include <QString>

#include <optional>
#include <utility>

// What reading a field gives: a text, or Null when the field is absent. Joining text to Null
// stays Null, so a path built from a missing field fails only when it is finally turned into text.
class FieldValue
{
public:
    FieldValue() = default;
    explicit FieldValue(std::optional<QString> value)
        : m_value(std::move(value))
    {}
    explicit FieldValue(QString text)
        : m_value(std::move(text))
    {}

    bool isNull() const { return !m_value.has_value(); }
    // Throws Error when Null.
    QString toString() const;
    const std::optional<QString>& value() const { return m_value; }

    bool operator==(const FieldValue&) const = default;

    friend FieldValue operator+(const FieldValue& left, const FieldValue& right);
    friend FieldValue operator+(const FieldValue& left, const QString& right)
    {
        return left + FieldValue(right);
    }
    friend FieldValue operator+(const QString& left, const FieldValue& right)
    {
        return FieldValue(left) + right;
    }

private:
    std::optional<QString> m_value;
};
