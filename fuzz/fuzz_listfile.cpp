// The list file comes from the program folder, where anyone with write access may have edited
// it by hand. Whatever it holds must load, and what the launcher writes back at close must load
// again as the same catalogue.

#include "FuzzCheck.h"

#include "catalogue/Link.h"
#include "catalogue/ListFile.h"
#include "catalogue/VirtualTable.h"
#include "core/TextCodec8.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Fields = std::array<QString, Link::StoredFieldCount>;

// A link as it reads back once written: the file form has no notation for an absent field.
Fields asWritten(const Link& link)
{
    Fields fields;
    for (int field = 0; field < Link::StoredFieldCount; ++field)
        fields[field] = link.value(Link::Field(field)).value_or(QString());
    return fields;
}

bool allPresent(const Link& link)
{
    for (int field = 0; field < Link::StoredFieldCount; ++field) {
        if (!link.value(Link::Field(field)))
            return false;
    }
    return true;
}

// Nothing the reader stores can break the line or the field it came from once written.
bool fitsItsField(const Link& link)
{
    for (int field = 0; field < Link::StoredFieldCount; ++field) {
        const std::optional<QString>& value = link.value(Link::Field(field));
        if (!value)
            continue;
        const QByteArray bytes = encode8(*value);
        if (characterCount(*value) > Link::fieldWidth(Link::Field(field)) || bytes.contains(';') ||
            bytes.contains('\r') || bytes.contains('\n') || bytes.contains('\0'))
            return false;
    }
    return true;
}

std::vector<Fields> sortedFields(std::vector<Fields> fields)
{
    std::sort(fields.begin(), fields.end());
    return fields;
}

// The table's collation settings, to check its order from outside.
const QCollator& labelCollator()
{
    static const QCollator collator = [] {
        QCollator c{QLocale(QLocale::Romanian, QLocale::Romania)};
        c.setCaseSensitivity(Qt::CaseSensitive);
        c.setIgnorePunctuation(false);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

bool inCatalogueOrder(const VirtualTable& table)
{
    for (int row = 1; row < table.recordCount(); ++row) {
        const std::optional<QString>& before = table.link(row - 1).value(Link::Versiunea);
        const std::optional<QString>& after = table.link(row).value(Link::Versiunea);
        if (before && !after)
            return false;
        // Sort keys, as the table uses: QCollator::compare() puts "" before a label of
        // ignorable characters only, while the collation, and so the sort key, finds them equal.
        if (before && after &&
            labelCollator().sortKey(*before).compare(labelCollator().sortKey(*after)) > 0)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);

    const std::vector<Link> read = parseListFile(bytes);
    for (const Link& link : read)
        FUZZ_CHECK(fitsItsField(link));

    VirtualTable table(labelCollator());
    table.appendLinks(read);
    FUZZ_CHECK(table.recordCount() == int(read.size()));
    FUZZ_CHECK(inCatalogueOrder(table));
    std::vector<Fields> loaded;
    std::vector<Fields> inFile;
    for (int row = 0; row < table.recordCount(); ++row)
        loaded.push_back(asWritten(table.link(row)));
    for (const Link& link : read)
        inFile.push_back(asWritten(link));
    // Loading reorders the links but neither drops, doubles nor changes one.
    FUZZ_CHECK(sortedFields(loaded) == sortedFields(inFile));

    // What is written at close reads back as the catalogue, in catalogue order.
    const QByteArray written = serializeListFile(table);
    const std::vector<Link> reread = parseListFile(written);
    FUZZ_CHECK(reread.size() == read.size());
    for (std::size_t i = 0; i < reread.size(); ++i) {
        FUZZ_CHECK(allPresent(reread[i]));
        FUZZ_CHECK(asWritten(reread[i]) == loaded[i]);
    }

    // From the second close on the file no longer changes.
    VirtualTable again(labelCollator());
    again.appendLinks(reread);
    FUZZ_CHECK(serializeListFile(again) == written);
    return 0;
}
