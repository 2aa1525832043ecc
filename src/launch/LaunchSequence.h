#pragma once

#include "launch/LaunchPaths.h"

#include <QString>

class DatabaseEngine;
class LaunchView;
class Link;
class Shell;

// Starts the current link: makes sure its program is there, points the four standard aliases
// at folders under its database folder, sets the Paradox driver's network control folder,
// releases the engine, hands the program to the shell and, once it started, arms the closing
// timer. Progress and failures go to the view.
class LaunchSequence
{
public:
    LaunchSequence(DatabaseEngine& engine, Shell& shell, LaunchView& view);

    // The whole launch for the catalogue's current link, null when the catalogue is empty.
    // Every failure ends in a message of its own; none leaves this function.
    void run(const Link* link);

    // The texts formed by the last launch that got that far, each kept until the next one.
    const LaunchPaths& paths() const { return m_paths; }

    // Writes the folder into the first "NET DIR" value of the Paradox driver's persistent
    // settings. An engine that does not start leaves it as it was and still counts as success;
    // false means an error was raised on the way. Nothing is reported.
    static bool setNetDir(DatabaseEngine& engine, const QString& folder);

private:
    // Reads the link and forms the paths; false when the launch cannot go on.
    bool outerStage(const Link* link);
    // Checks the program, talks to the engine and starts the program.
    void innerStage();

    DatabaseEngine& m_engine;
    Shell& m_shell;
    LaunchView& m_view;
    LaunchPaths m_paths;
};
