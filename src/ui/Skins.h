#pragma once

#include <QObject>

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
    // How many times a skin was unpacked and applied (tests).
    int loadCount() const { return m_loads; }
    // Back to the state before any skin was applied (tests).
    void reset();

Q_SIGNALS:
    void skinChanged(int index);

private:
    Skins() = default;
    int m_index = -1;
    int m_loads = 0;
};
