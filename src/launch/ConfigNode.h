#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

// One entry of a configuration list as the configuration functions exchange it: a fixed record
// of 292 bytes holding a zero-terminated name at its start and a zero-terminated value in the
// 128 bytes from byte 162. The bytes in between and after the value are reserved and kept zero.
// Texts are stored in the system's 8-bit encoding.
class ConfigNode
{
public:
    static constexpr std::size_t Size = 292;
    static constexpr std::size_t NameOffset = 0;
    static constexpr std::size_t NameCapacity = 64;
    static constexpr std::size_t ValueOffset = 162;
    static constexpr std::size_t ValueCapacity = 128;
    // The terminating zero takes the last byte of each field.
    static constexpr std::size_t MaxValueBytes = ValueCapacity - 1;
    static constexpr std::size_t MaxNameBytes = NameCapacity - 1;

    // Whether a text fits the value field once encoded.
    static bool fitsValue(QStringView text);

    QString name() const;
    QString value() const;
    // Both throw Error when the text does not fit its field; nothing is cut.
    void setName(QStringView name);
    void setValue(QStringView value);

    // False when a field has lost its terminating zero, as a record filled by hand may have.
    bool isWellFormed() const;

    char* data() { return m_bytes.data(); }
    const char* data() const { return m_bytes.data(); }

private:
    QByteArrayView field(std::size_t offset, std::size_t capacity) const;
    void store(std::size_t offset, std::size_t capacity, QStringView text, const char* what);

    std::array<char, Size> m_bytes{};
};

static_assert(sizeof(ConfigNode) == ConfigNode::Size);
