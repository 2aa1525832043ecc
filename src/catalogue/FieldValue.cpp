#include "FieldValue.h"

#include "core/Errors.h"

QString FieldValue::toString() const
{
    if (!m_value)
        throw Error(QStringLiteral("Could not convert variant of type (Null) into type (String)"));
    return *m_value;
}

FieldValue operator+(const FieldValue& left, const FieldValue& right)
{
    if (left.isNull() || right.isNull())
        return FieldValue();
    return FieldValue(*left.m_value + *right.m_value);
}
