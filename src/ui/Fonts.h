#pragma once

#include <QFont>
#include <QStringList>

// The launcher's fonts. Its windows are laid out for Tahoma 8; where fontconfig does not
// know Tahoma, a copy made with Tahoma's metrics (Wine's, in Debian's fonts-wine) is
// registered with the program. Without either, the desktop's sans font stands in and the
// windows grow their controls to fit it.
namespace Fonts {

// Registers a Tahoma file where the font database lacks the family; true when a Tahoma is
// available afterwards. Safe to call again.
bool registerTahoma();

// The files tried, in order.
QStringList tahomaFiles();

// True when the windows are drawn in Tahoma.
bool usingTahoma();

// The windows' font at the given size: Tahoma, or the stand-in.
QFont uiFont(int points);

// Registers Tahoma and makes the 8-point font the application's default, for every window
// created afterwards.
void install();

// Tests draw the windows in the stand-in font although Tahoma is at hand.
void setTahomaRefused(bool refused);

} // namespace Fonts
