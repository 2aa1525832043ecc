// The version file comes from the update server; its first line is shown to the user and names
// the version folder, so it must hold nothing from the lines after it.

#include "FuzzCheck.h"

#include "update/VersionCheck.h"

namespace {

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

void checkFirstLine(const QString& text)
{
    const QString line = firstLine(text);
    FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    FUZZ_CHECK(text.startsWith(line));
    // It ends at the first break, or takes the whole text when there is none.
    FUZZ_CHECK(line.size() == text.size() || isBreak(text.at(line.size())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    // Decoded as the update decodes the fetched file.
    checkFirstLine(QString::fromLocal8Bit(bytes));
    // And as raw UTF-16, which reaches every code unit, lone surrogates included.
    checkFirstLine(QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2));
    return 0;
}
