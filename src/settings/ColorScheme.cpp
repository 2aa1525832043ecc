#include "ColorScheme.h"

#include "IniFile.h"

namespace ColorSchemes {

QString readSetting(const QString& programFolder)
{
    return IniFile(programFolder + SettingsFile).readString(Section, Key, DefaultName);
}

void saveSetting(const QString& programFolder, const QString& value)
{
    IniFile(programFolder + SettingsFile).writeString(Section, Key, value);
}

} // namespace ColorSchemes
