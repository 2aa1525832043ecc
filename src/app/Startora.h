#pragma once

class TMain_Form;
class TAddMod_form;
class TAboutBox;
class Tdetalii_form;
class Tveriunenoua_form;
class Tupdateinternet_form;

// The launcher's six windows, each created once at start-up in this order and
// kept until the program ends. Other windows reach each one through its single
// instance below.
extern TMain_Form* Main_Form;
extern TAddMod_form* AddMod_form;
extern TAboutBox* AboutBox;
extern Tdetalii_form* detalii_form;
extern Tveriunenoua_form* veriunenoua_form;
extern Tupdateinternet_form* updateinternet_form;

// Owns the windows for one run. Creating the main window runs its FormCreate
// before any other window exists.
class Startora
{
public:
    Startora();
    ~Startora();
    Startora(const Startora&) = delete;
    Startora& operator=(const Startora&) = delete;

    // Shows the main window (which starts the version check beside it) and processes
    // events until the main window has been closed.
    int run();

    // Shows the main window in front of the others and gives it the keyboard (or the dialog
    // that is open over it), restoring it when minimised.
    void bringToFront();
};
