#include "launch/ConfigNode.h"

#include "core/Errors.h"
#include "core/TextCodec8.h"

#include <algorithm>
#include <cstring>

bool ConfigNode::fitsValue(QStringView text)
{
    return std::size_t(encode8(text).size()) <= MaxValueBytes;
}

QString ConfigNode::name() const
{
    return decode8(field(NameOffset, NameCapacity));
}

QString ConfigNode::value() const
{
    return decode8(field(ValueOffset, ValueCapacity));
}

void ConfigNode::setName(QStringView name)
{
    store(NameOffset, NameCapacity, name, "name");
}

void ConfigNode::setValue(QStringView value)
{
    store(ValueOffset, ValueCapacity, value, "value");
}

bool ConfigNode::isWellFormed() const
{
    auto terminated = [this](std::size_t offset, std::size_t capacity) {
        const char* begin = m_bytes.data() + offset;
        return std::find(begin, begin + capacity, '\0') != begin + capacity;
    };
    return terminated(NameOffset, NameCapacity) && terminated(ValueOffset, ValueCapacity);
}

QByteArrayView ConfigNode::field(std::size_t offset, std::size_t capacity) const
{
    const char* begin = m_bytes.data() + offset;
    return QByteArrayView(begin, std::find(begin, begin + capacity, '\0'));
}

void ConfigNode::store(std::size_t offset, std::size_t capacity, QStringView text, const char* what)
{
    if (!encodable8(text))
        throw Error(QStringLiteral("The configuration %1 \"%2\" holds a character that the "
                                   "system's code page cannot hold.")
                        .arg(QLatin1StringView(what), text.toString()));
    const QByteArray bytes = encode8(text);
    // A zero inside would end the text early on the other side and hide the rest.
    if (std::size_t(bytes.size()) >= capacity || bytes.contains('\0'))
        throw Error(QStringLiteral("The configuration %1 \"%2\" does not fit a node (at most %3 "
                                   "bytes, no NUL).")
                        .arg(QLatin1StringView(what), text.toString())
                        .arg(capacity - 1));
    char* begin = m_bytes.data() + offset;
    std::memset(begin, 0, capacity);
    std::memcpy(begin, bytes.constData(), std::size_t(bytes.size()));
}
