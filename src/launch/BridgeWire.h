#pragma once

// The line protocol between the launcher and the 32-bit engine bridge. Plain C++ with no Qt:
// the bridge includes this header as well, so both sides read and write one format.
//
// Every request is one line on the bridge's standard input and is answered by one line on its
// standard output. A line is fields separated by single spaces and ended by "\n":
//
//   request:  <verb> <field>...                e.g. "DeleteAlias FIRMAALIAS"
//   answer:   <code> <field>...                e.g. "0000 1a2b3c" (the engine's result, 4 hex
//                                              digits, then what the call hands back)
//   refusal:  ERR <text>                       the bridge did not make the call (no engine
//                                              library, a path the code page cannot hold)
//
// Fields are UTF-8 text, percent-escaped so that any path travels whole and the log stays
// readable: "%", the space and every byte outside printable ASCII become "%XX"; an empty field
// is written "-", and a field that is just "-" is written "%2D".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BridgeWire {

// The requests, one per engine call of the launch.
inline constexpr std::string_view ConfigMode = "ConfigMode";
inline constexpr std::string_view DeleteAlias = "DeleteAlias";
inline constexpr std::string_view AddStandardAlias = "AddStandardAlias";
inline constexpr std::string_view SaveConfigFile = "SaveConfigFile";
inline constexpr std::string_view Close = "Close";
inline constexpr std::string_view DbiInit = "DbiInit";
inline constexpr std::string_view DbiOpenCfgInfoList = "DbiOpenCfgInfoList";
inline constexpr std::string_view DbiSetToBegin = "DbiSetToBegin";
inline constexpr std::string_view DbiGetNextRecord = "DbiGetNextRecord";
inline constexpr std::string_view DbiModifyRecord = "DbiModifyRecord";
inline constexpr std::string_view DbiExit = "DbiExit";

// Words for the modes, so that a log reads without the engine's numbers.
inline constexpr std::string_view ReadOnly = "ReadOnly";
inline constexpr std::string_view ReadWrite = "ReadWrite";
inline constexpr std::string_view Persistent = "Persistent";
inline constexpr std::string_view Session = "Session";
inline constexpr std::string_view All = "All";
inline constexpr std::string_view NoLock = "NoLock";
inline constexpr std::string_view ReadLock = "ReadLock";
inline constexpr std::string_view WriteLock = "WriteLock";
inline constexpr std::string_view Yes = "1";
inline constexpr std::string_view No = "0";

inline constexpr std::string_view Refused = "ERR";

// No line of the protocol comes near this; a longer one is garbage and ends the exchange.
inline constexpr std::size_t MaxLineBytes = 64 * 1024;

inline std::string escape(std::string_view field)
{
    if (field.empty())
        return "-";
    if (field == "-")
        return "%2D";
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(field.size());
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || byte == '%') {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Empty when the token is not a field as escape() writes one (a bare byte that should have been
// escaped, a "%" without two hex digits).
inline std::optional<std::string> unescape(std::string_view token)
{
    if (token == "-")
        return std::string();
    if (token.empty())
        return std::nullopt;
    std::string out;
    out.reserve(token.size());
    for (std::size_t i = 0; i < token.size(); ++i) {
        const auto byte = static_cast<unsigned char>(token[i]);
        if (byte <= 0x20 || byte >= 0x7F)
            return std::nullopt;
        if (byte != '%') {
            out += token[i];
            continue;
        }
        if (i + 2 >= token.size())
            return std::nullopt;
        const int high = hexDigit(token[i + 1]);
        const int low = hexDigit(token[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Splits a line (without its "\n") into its fields, unescaped. Empty when any field is
// malformed or two spaces meet.
inline std::optional<std::vector<std::string>> split(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(' ', start);
        const std::string_view token = line.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::optional<std::string> field = unescape(token);
        if (!field)
            return std::nullopt;
        fields.push_back(std::move(*field));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return fields;
}

inline std::string join(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields) {
        if (!line.empty())
            line += ' ';
        line += escape(field);
    }
    line += '\n';
    return line;
}

inline std::string codeText(std::uint16_t code)
{
    static constexpr char Hex[] = "0123456789abcdef";
    return {Hex[(code >> 12) & 0xF], Hex[(code >> 8) & 0xF], Hex[(code >> 4) & 0xF],
            Hex[code & 0xF]};
}

// The engine's result from an answer's first field: exactly four hex digits.
inline std::optional<std::uint16_t> parseCode(std::string_view text)
{
    if (text.size() != 4)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + unsigned(digit);
    }
    return static_cast<std::uint16_t>(value);
}

// A handle travels as up to eight hex digits: the bridge is a 32-bit program.
inline std::string handleText(std::uint32_t handle)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), Hex[handle & 0xF]);
        handle >>= 4;
    } while (handle != 0);
    return text;
}

inline std::optional<std::uint32_t> parseHandle(std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

} // namespace BridgeWire
