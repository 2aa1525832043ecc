#pragma once

#include <QObject>

// While a ribbon draws its window's frame, that window has no system frame. Some X11 window
// managers (matchbox-window-manager among them) manage such a window as an undecorated dialog,
// and show and focus it again whenever they stack a modal window that belongs to the program.
// Qt hands the focus of a window blocked by a modal one on to the modal window, which the
// manager stacks again: the two windows pass the focus back and forth for ever, the modal
// window is never painted and the program stops answering.
//
// So while a frameless ribbon window exists, an application-modal window is shown without an
// owner window: Qt then makes it transient for the program's window group, which managers keep
// above the program's windows, and the loop has nothing to start from. The owner was only a
// stacking hint; the window stays modal to the whole program either way.
class RibbonModalOwner : public QObject
{
    Q_OBJECT

public:
    // Counted: the watch lasts while at least one frameless ribbon window holds it.
    static void hold();
    static void release();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RibbonModalOwner() = default;
    static RibbonModalOwner& instance();

    int m_holders = 0;
};
