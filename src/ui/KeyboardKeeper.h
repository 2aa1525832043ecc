#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Keeps the keyboard in a window that disables the main window while it is open (the link
// editor, the details window).
//
// Window managers do not know that a disabled window takes no keys: a click on the main window,
// or a box over the dialog that closes, can hand it the keyboard, and what the user types next
// is lost. Whenever the disabled main window gets the keyboard while the dialog is open, the
// dialog (or a modal box over it) asks for it back.
//
// It asks once per cause: when the dialog opens, when a box over it closes, and for each click
// or key the user gives the main window. Some managers (matchbox-window-manager) focus the
// frameless main window again whenever another window of the program is activated, and asking on
// every activation of the main window would pass the keyboard back and forth for ever.
class KeyboardKeeper : public QObject
{
    Q_OBJECT
public:
    KeyboardKeeper(QWidget* dialog, QWidget* mainWindow);

    // The dialog has just been shown.
    void opened();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True while the dialog is open over the disabled main window.
    bool holdsMainWindow() const;
    void watchMainWindowHandle();
    void reclaim();

    QWidget* m_dialog;
    QWidget* m_mainWindow;
    QPointer<QWindow> m_watchedHandle;
    bool m_armed = false;
};
