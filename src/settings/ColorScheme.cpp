#include "ColorScheme.h"

#include "IniFile.h"

namespace ColorSchemes {

const std::array<ColorScheme, 3>& all()
{
    static const std::array<ColorScheme, 3> schemes{{
        {QStringLiteral("Blue"), QStringLiteral("Blue"), 0, QStringLiteral("Office2007.skn"), 164,
         195, 235},
        {QStringLiteral("Black"), QStringLiteral("Black"), 1, QStringLiteral("Office2007_Dark.skn"),
         105, 105, 105},
        {QStringLiteral("Silver"), QStringLiteral("Silver"), 2, QStringLiteral("FineVector2.skn"),
         170, 174, 181},
    }};
    return schemes;
}

const ColorScheme& blue()
{
    return all()[0];
}

const ColorScheme& black()
{
    return all()[1];
}

const ColorScheme& silver()
{
    return all()[2];
}

const ColorScheme& bySkinIndex(int index)
{
    for (const ColorScheme& scheme : all()) {
        if (scheme.skinIndex == index)
            return scheme;
    }
    return blue();
}

const ColorScheme& forStoredValue(const QString& value)
{
    if (value == silver().name)
        return silver();
    if (value == black().name)
        return black();
    return blue();
}

QString readSetting(const QString& programFolder)
{
    return IniFile(programFolder + SettingsFile).readString(Section, Key, DefaultName);
}

void saveSetting(const QString& programFolder, const QString& value)
{
    IniFile(programFolder + SettingsFile).writeString(Section, Key, value);
}

} // namespace ColorSchemes
