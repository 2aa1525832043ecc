#pragma once

class QWidget;

namespace DialogPlacement {

// Centres the dialog on its owner's screen the first time it is shown, and keeps it
// above its owner without making it a child: a child window would be disabled
// together with the owner. Later openings leave it where the user put it.
void prepareToShow(QWidget* dialog, QWidget* owner, bool& placed);

} // namespace DialogPlacement
