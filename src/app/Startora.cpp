#include "Startora.h"

#include "EndRequests.h"

#include "settings/ShortcutTargets.h"
#include "ui/Fonts.h"
#include "ui/SkinMessageBox.h"
#include "ui/TAboutBox.h"
#include "ui/TAddMod_form.h"
#include "ui/TMain_Form.h"
#include "ui/Tdetalii_form.h"
#include "ui/Tupdateinternet_form.h"
#include "ui/Tveriunenoua_form.h"

#include <QApplication>
#include <QTimer>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

TMain_Form* Main_Form = nullptr;
TAddMod_form* AddMod_form = nullptr;
TAboutBox* AboutBox = nullptr;
Tdetalii_form* detalii_form = nullptr;
Tveriunenoua_form* veriunenoua_form = nullptr;
Tupdateinternet_form* updateinternet_form = nullptr;

Startora::Startora()
{
    // Every window is laid out for this font; it must be in force before the first one exists.
    Fonts::install();
    Main_Form = new TMain_Form;
    AddMod_form = new TAddMod_form(Main_Form, Main_Form->VirtualTable1);
    AboutBox = new TAboutBox(ShortcutTargets::AboutLink, Main_Form);
    detalii_form = new Tdetalii_form(Main_Form, Main_Form->VirtualTable1);

    Tveriunenoua_form::Hooks hooks;
    hooks.ownVersion = [] {
        return AboutBox->versionText();
    };
    hooks.newVersion = [] {
        return Main_Form->newVersion();
    };
    hooks.programFolder = Main_Form->FilesPlace.folder;
    hooks.closeMainWindow = [] {
        Main_Form->close();
    };
    veriunenoua_form = new Tveriunenoua_form(hooks);
    updateinternet_form = new Tupdateinternet_form;
    Main_Form->setDialogs({AddMod_form, AboutBox, detalii_form, veriunenoua_form});
    // Qt polishes every new window at the first turn of the event loop, shown or not: for the
    // dialogs that took about 3 ms before the main window was first painted. Each is polished
    // when it is first shown instead.
    for (QWidget* dialog : std::initializer_list<QWidget*>{AddMod_form, AboutBox, detalii_form,
                                                           veriunenoua_form, updateinternet_form})
        QCoreApplication::removePostedEvents(dialog, QEvent::PolishRequest);
}

Startora::~Startora()
{
    // The upgrade window goes first: it stops its worker before anything it
    // reports to is gone.
    delete updateinternet_form;
    delete veriunenoua_form;
    delete detalii_form;
    delete AboutBox;
    delete AddMod_form;
    delete Main_Form;
    updateinternet_form = nullptr;
    veriunenoua_form = nullptr;
    detalii_form = nullptr;
    AboutBox = nullptr;
    AddMod_form = nullptr;
    Main_Form = nullptr;
}

int Startora::run()
{
    QObject::connect(Main_Form, &TMain_Form::closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A logout, a shutdown or a signal closes the main window as Exit does, so the
    // scheme and the catalogue are saved, in that order, before the program ends; the
    // session manager's request to save them first saves them the same way.
    EndRequests endRequests([] { Main_Form->close(); }, [] { Main_Form->FormClose(); });
    Main_Form->show();
    if (Main_Form->FilesPlace.perUser && Main_Form->FilesPlace.firstUse) {
        // Once the main window is up: the user sees which program the message is about.
        QTimer::singleShot(0, Main_Form, [] {
            SkinMessageBox::plain(
                FilePlace::notice(Main_Form->ProgramFolder, Main_Form->FilesPlace), Main_Form);
        });
    }
    return QApplication::exec();
}

void Startora::bringToFront()
{
    if (!Main_Form || !Main_Form->isVisible())
        return;
#ifdef Q_OS_WIN
    // Minimised from the taskbar, the window is iconic without Qt's state saying so in every
    // case (Wine's minimise through the window manager does not): restore it the way
    // Windows programs do, then bring it forward.
    const HWND window = reinterpret_cast<HWND>(Main_Form->winId());
    if (::IsIconic(window))
        ::ShowWindow(window, SW_RESTORE);
    ::SetForegroundWindow(window);
#endif
    if (Main_Form->isMinimized())
        Main_Form->showNormal();
    Main_Form->raise();
    Main_Form->activateWindow();
    if (QWidget* dialog = QApplication::activeModalWidget()) {
        dialog->raise();
        dialog->activateWindow();
    }
}
