#pragma once

#include "Scheme.h"

#include <QObject>

class QColor;
class QWidget;

// The owner of the colour scheme in force: it keeps the one current scheme, and applies it in
// one place for the whole application. The ribbon takes the scheme's palette from here; the
// controls a palette cannot reach (the skinned dialogs, the links grid, the status bar, the
// tooltips and the pop-up menus) get a style sheet made from the scheme's skin colours, each
// on the widget that needs it, when the widget is first polished, i.e. when it is first shown.
class Skins : public QObject
{
    Q_OBJECT
public:
    static Skins& instance();

    // The scheme in force; Blue before any was applied.
    const Scheme& scheme() const { return Schemes::byIndex(m_index); }
    int skinIndex() const { return m_index; }
    // Applies the scheme unless it is the one in force already, restyling every skinned
    // widget that is shown or was shown.
    void setScheme(const Scheme& scheme) { setSkinIndex(Schemes::indexOf(scheme)); }
    void setSkinIndex(int index);
    // The height of the skin's push button, 0 for none (before any skin is applied). Boxes that
    // lay their buttons out themselves use it.
    int buttonHeight() const;
    // How many times a skin was applied (tests).
    int loadCount() const { return m_loads; }
    // Back to the state before any skin was applied (tests).
    void reset();

    // The style sheet a widget takes in this scheme, empty for a widget the skin leaves alone.
    static QString styleSheetFor(const QWidget* widget, const Scheme& scheme);

    // Gives a window the dialog colour as its ground until the next call. A skin change
    // re-polishes every skinned widget, which puts back the palette each had before the skin
    // came, so the colour is laid on again after each change.
    static void setDialogGround(QWidget* window, const QColor& colour);

Q_SIGNALS:
    void skinChanged(int index);

private:
    Skins() = default;
    int m_index = -1;
    int m_loads = 0;
};
