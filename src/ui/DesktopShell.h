#pragma once

#include "core/Shell.h"

// The desktop's way of opening things: an executable file is started directly,
// with no arguments and the launcher's current folder; anything else (a document,
// a web address, a mailto: address) goes to the desktop's default handler.
class DesktopShell : public Shell
{
public:
    bool open(const QString& target) override;

    // True when the target is started as a program rather than handed to a handler.
    static bool isExecutable(const QString& target);
};
