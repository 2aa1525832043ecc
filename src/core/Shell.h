#pragma once

#include <QString>

// Hands a program, a file, a web address or a mail address to the desktop. Callers rely
// only on the request being handed over; a failure to open goes unnoticed.
class Shell
{
public:
    virtual ~Shell();
    virtual void open(const QString& target) = 0;

    // The shell every caller uses. The GUI installs the desktop's; tests install
    // one that records what it was given.
    static Shell& instance();
    static void setInstance(Shell* shell);
};

// Opens the target through the instance above.
void shellOpen(const QString& target);
