#pragma once

#include <QString>

#include <functional>

// Where the launcher keeps the files it writes: the list file, the settings file and the
// downloaded kits. They live beside the program, so that a copy of the program folder carries
// its links with it. A program folder its user cannot write (a shared install under Program
// Files, a folder of another user) would make every close fail; there they live in a folder
// of the user's own instead. The program's own files (the backup tool) stay beside it.
namespace FilePlace {

struct Choice
{
    // Ends with the system's separator, as the program folder does.
    QString folder;
    // The user's own folder stands in for the program folder.
    bool perUser = false;
    // The user's folder held none of the launcher's files before this start: the first start
    // that needs it, when the user is told where the files now are.
    bool firstUse = false;
};

// The program folder when it can be written; otherwise userFolder, made when missing. There
// the files of the program folder are read first as the program folder had them: each one the
// user's folder lacks is copied from the program folder, so a list laid out beside a shared
// install is where the user starts, and later starts read the user's copy.
Choice choose(const QString& programFolder, const QString& userFolder,
              const std::function<bool(const QString&)>& canWrite);
// The same for the running program: the real test of writing and the user's folder below.
Choice choose(const QString& programFolder);

// True when a new file can be made in the folder; it is made and removed again. Asking the
// file system is the one answer that holds for access lists, read-only mounts and, on Windows,
// folders that only an administrator may change.
bool canWrite(const QString& folder);

// The user's own folder for the launcher's files, ending with the separator:
// %LOCALAPPDATA%\Startora on Windows, ~/.local/share/Startora ($XDG_DATA_HOME) elsewhere.
QString userFolder();

// The names the launcher reads and writes in the folder ("setup.dat" is how the list is read,
// which differs from its written name where file names differ by case).
inline constexpr const char* FileNames[] = {"Setup.dat", "setup.dat", "config.ini"};

// The one-time notice, in Romanian.
QString notice(const QString& programFolder, const Choice& choice);

} // namespace FilePlace
