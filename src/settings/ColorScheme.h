#pragma once

#include <QString>

#include <array>

// One colour scheme: it pairs a ribbon palette, a skin and the background colour
// that the dialogs take when they open.
struct ColorScheme
{
    QString name;       // as stored in config.ini
    QString ribbonName; // the ribbon's palette
    int skinIndex;
    QString skinFile; // the skin's style sheet, compiled into the program
    int red;
    int green;
    int blue;
};

namespace ColorSchemes {

inline const QString SettingsFile = QStringLiteral("config.ini");
inline const QString Section = QStringLiteral("BRNV");
inline const QString Key = QStringLiteral("Skin");
inline const QString DefaultName = QStringLiteral("Blue");

const std::array<ColorScheme, 3>& all();
const ColorScheme& blue();
const ColorScheme& black();
const ColorScheme& silver();
const ColorScheme& bySkinIndex(int index);

// The scheme a stored value selects: "Silver" and "Black" exactly, case
// included; every other text selects Blue.
const ColorScheme& forStoredValue(const QString& value);

// The stored value in <folder>config.ini, "Blue" when the file, section or key is
// missing; an empty value stays empty.
QString readSetting(const QString& programFolder);
// Writes the value, keeping the rest of the file; throws on failure.
void saveSetting(const QString& programFolder, const QString& value);

} // namespace ColorSchemes
