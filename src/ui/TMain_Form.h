#pragma once

#include "core/FilePlace.h"

#include <QWidget>

#include <functional>
#include <memory>

class GridFilterProxy;
class LaunchProgressBar;
class LinkGrid;
class MainLaunchView;
class MainStatusBar;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTableView;
class QTimer;
class Ribbon;
class BackgroundVersionCheck;
class TAddMod_form;
class TAboutBox;
class Tdetalii_form;
class Tveriunenoua_form;
class RibbonCommand;
class VirtualTable;
class LaunchSequence;
class DatabaseEngine;
struct Scheme;

// The launcher's main window: the ribbon with every command, the grid of links,
// the status bar with the launch's progress, and the two update pictures.
// Closing it saves the colour scheme and the catalogue and ends the program.
class TMain_Form : public QWidget
{
    Q_OBJECT
public:
    explicit TMain_Form(QWidget* parent = nullptr);
    ~TMain_Form() override;

    // The folder of the running executable, ending with the separator.
    QString ProgramFolder;
    // Where the list file, the settings file and the kits are kept: ProgramFolder, or the
    // user's own folder when ProgramFolder cannot be written.
    FilePlace::Choice FilesPlace;

    // --- start-up and shut-down
    void FormCreate();
    void FormShow();
    // The version check's end: the globe, the version text and, for another version, the
    // upgrade window.
    void versionChecked();
    void FormClose();
    void Timer1Timer();
    void ProcessTabDelimitedFile(const QString& fileName);
    void SaveTabDelimitedFile();

    // --- colour schemes and ribbon options
    QString ReadColorSchemeSetting();
    void SelectColorScheme(const QString& value);
    void SaveColorSchemeSetting();
    void ApplyColorScheme(const Scheme& scheme);
    QColor dialogColor() const;
    const Scheme& currentScheme() const;
    void dxBarLargeButtonBlueSchemeClick();
    void dxBarLargeButtonBlackSchemeClick();
    void dxBarLargeButtonSilverSchemeClick();
    void dxBarLargeButton6Click();
    void dxBarLargeButton7Click();
    void dxBarLargeButton10Click();
    void dxBarLargeButton8Click();
    void dxBarLargeButton9Click();
    void RibbonResize();
    void RibbonHelpButtonClick();

    // --- links
    void dxBarButtonFindClick();
    void Modifica1Click();
    void dxBarButton9Click();
    void dxBarButtonReplaceClick();
    void dxBarButton15Click();
    void cxGrid1DBTableView1DblClick();
    void dxBarButtonExitClick();

    // --- shortcuts, backup tool, About box
    void dxBarLargeButton5Click();
    void dxBarLargeButton4Click();
    void dxBarLargeButton3Click();
    void dxBarButton5Click();
    void dxBarButton4Click();
    void dxBarButton6Click();
    void dxBarButton2Click();
    void dxBarLargeButton2Click();
    void dxBarButton16Click();
    void dxBarButton11Click();
    void dxBarButton12Click();
    void dxBarButton1Click();

    // --- components other windows and tests reach
    VirtualTable* VirtualTable1 = nullptr;
    GridFilterProxy* DataSource1 = nullptr;
    Ribbon* ribbon() const { return m_ribbon; }
    QTableView* cxGrid1 = nullptr;
    MainStatusBar* dxStatusBar = nullptr;
    LaunchProgressBar* cxProgressBar1 = nullptr;
    QLabel* image4 = nullptr;
    QLabel* image5 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* dxRibbonPopupMenu1 = nullptr;

    QString statusPanelText(int panel) const;
    void setStatusPanelText(int panel, const QString& text);

    // The database engine the launch configures; tests put a double in its place.
    void setDatabaseEngine(std::shared_ptr<DatabaseEngine> engine);
    DatabaseEngine& databaseEngine();
    // The last launch, with the folders it formed; null before the first.
    const LaunchSequence* lastLaunch() const { return m_launch.get(); }
    // The first line of the version file fetched at start-up, kept as fetched: RichEdit1
    // holds the whole text too, but a text control rewrites line breaks.
    QString newVersion() const { return m_newVersion; }

    // The windows the main window opens. They are made after it (they need its catalogue),
    // so the program's start hands them over once they exist.
    struct Dialogs
    {
        TAddMod_form* AddMod_form = nullptr;
        TAboutBox* AboutBox = nullptr;
        Tdetalii_form* detalii_form = nullptr;
        Tveriunenoua_form* veriunenoua_form = nullptr;
    };
    void setDialogs(const Dialogs& dialogs) { m_dialogs = dialogs; }

    // Commands, named after their components.
    RibbonCommand* dxBarButtonFind = nullptr;    // "Adauga legatura Kaldoria"
    RibbonCommand* dxBarButtonReplace = nullptr; // "Sterge legatura Kaldoria"
    RibbonCommand* dxBarLargeButton1 = nullptr;  // "Intrare"
    RibbonCommand* dxBarLargeButton5 = nullptr;
    RibbonCommand* dxBarLargeButton4 = nullptr;
    RibbonCommand* dxBarLargeButton3 = nullptr;
    RibbonCommand* dxBarLargeButtonBlueScheme = nullptr;
    RibbonCommand* dxBarLargeButtonBlackScheme = nullptr;
    RibbonCommand* dxBarLargeButtonSilverScheme = nullptr;
    RibbonCommand* dxBarLargeButton6 = nullptr;
    RibbonCommand* dxBarLargeButton7 = nullptr;
    RibbonCommand* dxBarLargeButton10 = nullptr;
    RibbonCommand* dxBarLargeButton8 = nullptr;
    RibbonCommand* dxBarLargeButton9 = nullptr;
    RibbonCommand* dxBarButton1 = nullptr; // "&About"
    RibbonCommand* dxBarButton5 = nullptr; // "E-mail"
    RibbonCommand* dxBarButton4 = nullptr; // "Suport"
    RibbonCommand* dxBarButton6 = nullptr;
    RibbonCommand* dxBarButton2 = nullptr;
    RibbonCommand* dxBarLargeButton2 = nullptr;
    RibbonCommand* dxBarButton16 = nullptr;
    RibbonCommand* dxBarButton11 = nullptr;
    RibbonCommand* dxBarButton12 = nullptr;
    RibbonCommand* dxBarButton3 = nullptr;    // "Adauga"
    RibbonCommand* dxBarButton9 = nullptr;    // "Vizualizare legatura Kaldoria"
    RibbonCommand* dxBarButton7 = nullptr;    // "Despre"
    RibbonCommand* dxBarButtonExit = nullptr; // "E&xit"
    RibbonCommand* Modifica1 = nullptr;       // "Modifica"
    RibbonCommand* dxBarButton15 = nullptr;   // "Sterge"

Q_SIGNALS:
    // The window closed and saved: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildRibbon();
    void buildGrid();
    void placeOverlays();
    void openWeb(const QString& address);
    void openMail(const QString& mailbox);
    // The ribbon, the status bar and the scheme buttons take the skin store's scheme.
    void followScheme();
    RibbonCommand* schemeButton(const Scheme& scheme) const;
    void showGlobe(bool serverAnswered);
    void updateGlobes();

    LinkGrid* m_grid = nullptr;
    Ribbon* m_ribbon = nullptr;
    bool m_shown = false;
    QString m_newVersion;
    void startVersionCheck();
    BackgroundVersionCheck* m_versionCheck = nullptr;
    bool m_versionCheckPending = false;
    Dialogs m_dialogs;
    // image4, image5, while the ribbon shows its groups: neither until the check has ended.
    bool m_globeWanted[2] = {false, false};
    std::shared_ptr<DatabaseEngine> m_engine;
    std::unique_ptr<MainLaunchView> m_launchView;
    std::unique_ptr<LaunchSequence> m_launch;
};
