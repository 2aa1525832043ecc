#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>

// One entry of a configuration list as the configuration functions exchange it: the engine's
// packed configuration descriptor of 292 bytes, a zero-terminated name in its first 32 bytes,
// a description of 128, a type of 2, a zero-terminated value in the 128 bytes from byte 162 and
// a flag of 2 (the engine's CFGDesc,
// http://nknabe.dk/database/bde32help/cfgdescconfigurationdescriptor.htm). This class reads and
// writes only the name and the value; the other bytes are kept as the engine filled them. Texts are
// stored in the system's 8-bit encoding, and a text that encoding cannot hold is refused rather
// than stored with "?" in place of a letter.
class ConfigNode
{
public:
    static constexpr std::size_t Size = 292;
    static constexpr std::size_t NameOffset = 0;
    static constexpr std::size_t NameCapacity = 32;
    static constexpr std::size_t DescriptionOffset = NameOffset + NameCapacity;
    static constexpr std::size_t DescriptionCapacity = 128;
    static constexpr std::size_t TypeOffset = DescriptionOffset + DescriptionCapacity;
    static constexpr std::size_t ValueOffset = 162;
    static constexpr std::size_t ValueCapacity = 128;
    // The terminating zero takes the last byte of each field.
    static constexpr std::size_t MaxValueBytes = ValueCapacity - 1;
    static constexpr std::size_t MaxNameBytes = NameCapacity - 1;

    // Whether a text fits the value field once encoded (whether the encoding can hold it is
    // asked of encodable8()).
    static bool fitsValue(QStringView text);

    QString name() const;
    QString value() const;
    // Both throw Error when the text does not fit its field or the 8-bit encoding cannot hold
    // it; nothing is cut and nothing is replaced.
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
static_assert(ConfigNode::TypeOffset + 2 == ConfigNode::ValueOffset);
static_assert(ConfigNode::ValueOffset + ConfigNode::ValueCapacity + 2 == ConfigNode::Size);
