#include "RibbonModalOwner.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

RibbonModalOwner& RibbonModalOwner::instance()
{
    static RibbonModalOwner owner;
    return owner;
}

void RibbonModalOwner::hold()
{
    // Only the X11 window managers act on the owner this way; elsewhere the owner keeps its
    // use (on Windows it decides the task bar button and the stacking).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    RibbonModalOwner& owner = instance();
    if (owner.m_holders++ == 0)
        qApp->installEventFilter(&owner);
}

void RibbonModalOwner::release()
{
    RibbonModalOwner& owner = instance();
    if (owner.m_holders > 0 && --owner.m_holders == 0)
        qApp->removeEventFilter(&owner);
}

bool RibbonModalOwner::eventFilter(QObject* watched, QEvent* event)
{
    // A widget gets its show event before its native window is mapped, which is when the
    // owner is sent to the window manager.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->windowModality() == Qt::ApplicationModal) {
            if (QWindow* window = widget->windowHandle(); window && window->transientParent())
                window->setTransientParent(nullptr);
        }
    }
    return QObject::eventFilter(watched, event);
}
