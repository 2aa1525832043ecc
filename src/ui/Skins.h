#pragma once

#include <QObject>

class QColor;
class QWidget;

// The skin store: one skin at a time, chosen by index, drawing every skinned
// window and message box of the launcher. The skins are style sheets compiled
// into the program; setting the index restyles all windows at once, open or
// hidden.
class Skins : public QObject
{
    Q_OBJECT
public:
    static Skins& instance();

    int skinIndex() const { return m_index; }
    // Unpacks and applies the skin unless it is the one in force already.
    void setSkinIndex(int index);
    // The height of the skin's push button, 0 for none (before any skin is applied). Boxes that
    // lay their buttons out themselves use it.
    int buttonHeight() const;
    static int buttonHeight(int skinIndex);
    // How many times a skin was unpacked and applied (tests).
    int loadCount() const { return m_loads; }
    // Back to the state before any skin was applied (tests).
    void reset();

    // Gives a window the dialog colour as its ground until the next call. A skin change
    // re-polishes every widget, which puts back the palette each had before the skin came,
    // so the colour is laid on again after each change.
    static void setDialogGround(QWidget* window, const QColor& colour);

Q_SIGNALS:
    void skinChanged(int index);

private:
    Skins() = default;
    int m_index = -1;
    int m_loads = 0;
};
