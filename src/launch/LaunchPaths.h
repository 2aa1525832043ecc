#pragma once

#include <QString>

// The six texts a launch forms from the current link. They are kept until the next launch so
// that what was handed to the engine and the desktop can be looked at afterwards.
struct LaunchPaths
{
    QString companyFolder;
    QString monthFolder;
    QString dataFolder;
    QString newDataFolder;
    QString networkFolder;
    QString executablePath;

    bool operator==(const LaunchPaths&) const = default;
};
