#include "KeyboardKeeper.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

KeyboardKeeper::KeyboardKeeper(QWidget* dialog, QWidget* mainWindow)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_mainWindow(mainWindow)
{
    m_dialog->installEventFilter(this);
    m_mainWindow->installEventFilter(this);
    watchMainWindowHandle();
}

void KeyboardKeeper::opened()
{
    watchMainWindowHandle();
    m_armed = true;
}

void KeyboardKeeper::watchMainWindowHandle()
{
    // Clicks and keys that reach a disabled window stop at its native window; the widget never
    // sees them. The native window exists once the main window has been shown.
    QWindow* handle = m_mainWindow->windowHandle();
    if (!handle || handle == m_watchedHandle)
        return;
    handle->installEventFilter(this);
    m_watchedHandle = handle;
}

bool KeyboardKeeper::holdsMainWindow() const
{
    return m_dialog->isVisible() && !m_mainWindow->isEnabled();
}

bool KeyboardKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog) {
        // A box or a dialog over this one has closed: the keyboard should come back here.
        if (event->type() == QEvent::WindowUnblocked && m_dialog->isVisible())
            m_armed = true;
    } else if (watched == m_mainWindow) {
        if (event->type() == QEvent::WindowActivate && m_armed && holdsMainWindow())
            reclaim();
    } else if (watched == m_watchedHandle) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // The user clicked or typed in the main window. Depending on the manager, the
            // keyboard moved there before this event or moves right after it.
            if (holdsMainWindow()) {
                m_armed = true;
                if (QGuiApplication::focusWindow() == m_watchedHandle)
                    reclaim();
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardKeeper::reclaim()
{
    m_armed = false;
    // Asked from the event loop, after the manager has finished moving the keyboard. Through the
    // native window: QWidget::activateWindow() does nothing here, as Qt counts a window as active
    // while the window it is transient for has the focus. A modal box over the dialog keeps the
    // keyboard itself.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!holdsMainWindow())
                return;
            QWidget* target = QApplication::activeModalWidget();
            if (!target)
                target = m_dialog;
            if (QWindow* window = target->windowHandle())
                window->requestActivate();
        },
        Qt::QueuedConnection);
}
