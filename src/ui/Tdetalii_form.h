#pragma once

#include "catalogue/Link.h"

#include <QWidget>

class KeyboardKeeper;
class QLabel;
class VirtualTable;

// Shows the three paths of the current link, on top of the other windows, while the main window
// is disabled.
//
// It is not a Qt child of the main window: disabling a window disables its child windows too, and
// this one must stay usable while the main window is disabled. Whoever creates it owns it.
class Tdetalii_form : public QWidget
{
    Q_OBJECT
public:
    Tdetalii_form(QWidget* mainWindow, VirtualTable* table);

    // Opens the window in the given background: centred the first time, where it was left
    // afterwards. On an empty catalogue it throws the catalogue's error and stays closed.
    void open(const QColor& dialogColor);

    void FormShow();
    void FormClose();

    // The whole path behind a value label (0 the program, 1 the database, 2 the network folder);
    // the label may show it cut short, ending in an ellipsis.
    QString path(int index) const;

    // Caption labels, then the value labels beside them, which size themselves to their text.
    QLabel* spSkinStdLabel1 = nullptr; // "Director Kaldoria.EXE"
    QLabel* spSkinStdLabel2 = nullptr; // "Director Baza de Date Kaldoria"
    QLabel* spSkinStdLabel3 = nullptr; // "Director NETDIR"
    QLabel* spSkinStdLabel4 = nullptr; // CALEEXE
    QLabel* spSkinStdLabel5 = nullptr; // CaleBD
    QLabel* spSkinStdLabel6 = nullptr; // NETDIR

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString currentText(Link::Field field) const;
    void layOutLabels();

    QWidget* m_mainWindow;
    VirtualTable* m_table;
    KeyboardKeeper* m_keyboard = nullptr;
    bool m_placed = false;
    QString m_paths[3];
};
