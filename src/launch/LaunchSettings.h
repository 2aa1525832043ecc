#pragma once

#include "launch/LaunchPaths.h"

#include <QStringView>

#include <array>

// Every fixed name, text and number of the launch and of the embedded engine, in one place.
namespace LaunchSettings {

// One standard alias: its folder is the link's database folder joined with the suffix as plain
// text, and its progress step is shown just before the alias is replaced.
struct AliasStep
{
    QStringView alias;
    QStringView suffix;
    QString LaunchPaths::*folder;
    int progress;
    QStringView progressText;
};

inline constexpr std::array<AliasStep, 4> AliasSteps{{
    {u"FIRMAALIAS", u"\\NEW\\FIRMA", &LaunchPaths::companyFolder, 10,
     u"Se configureaza FIRMAALIAS ..."},
    {u"LUNAALIAS", u"\\NEW\\LUNA", &LaunchPaths::monthFolder, 30, u"Se configureaza LUNAALIAS ..."},
    {u"KALDOR", u"\\DATA", &LaunchPaths::dataFolder, 50, u"Se configureaza KALDOR ..."},
    {u"KALDORALIAS", u"\\NEW\\DATA", &LaunchPaths::newDataFolder, 70,
     u"Se configureaza KALDORALIAS ..."},
}};

inline constexpr QStringView AliasDriver = u"PARADOX";

inline constexpr QStringView StatusRunning = u"Se executa Kaldoria ";
inline constexpr int NetDirProgress = 90;
inline constexpr QStringView NetDirProgressText = u"Se configureaza NET DIR ...";
inline constexpr QStringView ProgramProgressText = u"Se executa programul";
inline constexpr int FinalProgress = 100;

inline constexpr QStringView NoLinkMessage = u"Nu pot lansa aplicatia.Selectati o versiune";
// The engine refused a step, or the link's program is missing or did not start.
inline constexpr QStringView EngineFailedMessage =
    u"Nu pot lansa aplicatia.Verificati daca calea programului este corecta!";
// The engine counts bytes of 8-bit text. Where that text is UTF-8 a letter with a diacritic
// takes two of them, and the message says so; in an ANSI code page (Windows) it takes one, and
// the second message, which does not mention it, is shown.
inline constexpr QStringView NetDirTooLongMessage =
    u"Calea NETDIR este prea lunga: motorul de baze de date memoreaza cel mult 127 de caractere, "
    u"iar o litera cu diacritice ocupa doua. Alegeti o cale mai scurta.";
inline constexpr QStringView NetDirTooLongSingleByteMessage =
    u"Calea NETDIR este prea lunga: motorul de baze de date memoreaza cel mult 127 de caractere. "
    u"Alegeti o cale mai scurta.";

// Where the network control folder lives in the engine's configuration.
inline constexpr QStringView ParadoxInitPath = u"\\DRIVERS\\PARADOX\\INIT";
inline constexpr QStringView NetDirName = u"NET DIR";

// On Windows the engine is reached through this 32-bit program beside the launcher.
inline constexpr QStringView BridgeProgramName = u"startora-engine32.exe";

// The embedded engine keeps its configuration under the user's configuration folder.
inline constexpr QStringView EngineFolderName = u"startora-dbengine";
inline constexpr QStringView EngineFileName = u"engine.conf";
inline constexpr QStringView DatabasesPath = u"\\DATABASES";
inline constexpr QStringView DriversPath = u"\\DRIVERS";
inline constexpr QStringView AliasInfoNode = u"DB INFO";
inline constexpr QStringView StandardAliasType = u"STANDARD";

} // namespace LaunchSettings
