#pragma once

class QAbstractButton;
class QKeyEvent;

// The keys of a dialog as users know them from every desktop: Enter presses the focused button,
// or the default button when the focus is in a field; Esc presses the cancel button. The
// program's windows that are not QDialogs (they disable the main window themselves instead of
// being modal) get these from their keyPressEvent.
namespace DialogKeys {

// Presses the button the key stands for; true when it did. Either button may be null.
bool press(const QKeyEvent* event, QAbstractButton* defaultButton, QAbstractButton* cancelButton);

} // namespace DialogKeys
