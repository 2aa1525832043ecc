#pragma once

#include <QString>

// Hands a program, a file, a web address or a mail address to the desktop.
class Shell
{
public:
    virtual ~Shell();
    // False when the desktop could not take the request: the program did not start, or no
    // handler took the address. Only a launch acts on it; other callers go on either way.
    virtual bool open(const QString& target) = 0;

    // The shell every caller uses. The GUI installs the desktop's; tests install
    // one that records what it was given.
    static Shell& instance();
    static void setInstance(Shell* shell);
};

// Opens the target through the instance above.
void shellOpen(const QString& target);
