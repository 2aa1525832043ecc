#pragma once

#include <QString>

// Where the chosen colour scheme is kept: its name in config.ini. What each scheme looks like
// is the windows' business (ui/Scheme.h).
namespace ColorSchemes {

inline const QString SettingsFile = QStringLiteral("config.ini");
inline const QString Section = QStringLiteral("BRNV");
inline const QString Key = QStringLiteral("Skin");
inline const QString DefaultName = QStringLiteral("Blue");

// The stored value in <folder>config.ini, "Blue" when the file, section or key is
// missing; an empty value stays empty.
QString readSetting(const QString& programFolder);
// Writes the value, keeping the rest of the file; throws on failure.
void saveSetting(const QString& programFolder, const QString& value);

} // namespace ColorSchemes
