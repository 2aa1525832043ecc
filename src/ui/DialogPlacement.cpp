#include "DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace DialogPlacement {

void prepareToShow(QWidget* dialog, QWidget* owner, bool& placed)
{
    if (!placed) {
        const QScreen* screen = owner ? owner->screen() : nullptr;
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            dialog->setGeometry(QStyle::alignedRect(dialog->layoutDirection(), Qt::AlignCenter,
                                                    dialog->size(), screen->availableGeometry()));
        }
        placed = true;
    }
    if (QWindow* ownerWindow = owner ? owner->windowHandle() : nullptr) {
        dialog->winId(); // creates the dialog's window, so it can be given its owner
        dialog->windowHandle()->setTransientParent(ownerWindow);
    }
}

} // namespace DialogPlacement
