#pragma once

#include <QString>

// Fixed names of the program, kept in one place.
namespace AppInfo {
// Caption of the general error report and of the plain message box.
inline const QString Title = QStringLiteral("Kaldor Launch Second Edition");
// Caption of the main window.
inline const QString MainCaption = QStringLiteral("Kaldor Launch Norvale Edition");
// The launcher's own version, as the About box shows it and the version check compares it.
inline const QString OwnVersion = QStringLiteral("2.02");
} // namespace AppInfo
