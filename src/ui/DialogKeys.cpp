#include "DialogKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace {

bool pressable(const QAbstractButton* button)
{
    return button && button->isVisible() && button->isEnabled();
}

} // namespace

bool DialogKeys::press(const QKeyEvent* event, QAbstractButton* defaultButton,
                       QAbstractButton* cancelButton)
{
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!pressable(cancelButton))
            return false;
        cancelButton->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A push button that takes Enter itself never lets the key reach its window; a tool
        // button (a chooser's "...") lets it through, and is pressed here.
        auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        QAbstractButton* target = pressable(focused) ? focused : defaultButton;
        if (!pressable(target))
            return false;
        target->click();
        return true;
    }
    default:
        return false;
    }
}
