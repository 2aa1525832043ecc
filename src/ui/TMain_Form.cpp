#include "TMain_Form.h"

#include "Fonts.h"
#include "GridFilterProxy.h"
#include "LaunchProgressBar.h"
#include "LinkGrid.h"
#include "MainCommands.h"
#include "MainLaunchView.h"
#include "MainStatusBar.h"
#include "Pictures.h"
#include "SkinMessageBox.h"
#include "Skins.h"
#include "settings/ColorScheme.h"
#include "settings/ShortcutTargets.h"

#include "catalogue/ListFile.h"
#include "catalogue/VirtualTable.h"
#include "core/AppInfo.h"
#include "core/ErrorReport.h"
#include "core/Errors.h"
#include "core/OsServices.h"
#include "core/Shell.h"

#include "Ribbon.h"
#include "TAboutBox.h"

#include "TAddMod_form.h"
#include "Tdetalii_form.h"
#include "Tveriunenoua_form.h"
#include "launch/BridgeEngine.h"
#include "launch/EmbeddedEngine.h"
#include "launch/LaunchSequence.h"
#include "update/VersionCheck.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Designed geometry of the window, in pixels of its client area.
constexpr int ClientWidth = 711;
constexpr int ClientHeight = 417;
constexpr int StatusBarHeight = MainStatusBar::Height;
constexpr int ProgressLeft = 208;
constexpr int ProgressWidth = 495;
constexpr int GlobeLeft = 669;
constexpr int GlobeTop = 73;
constexpr int GlobeSize = 33;
constexpr int ClosingDelayMs = 3000;
// The latest the version check starts after the main window was shown, painted or not.
constexpr int VersionCheckDelayMs = 500;

// The picture drawn as resources/icons/<name>.svg.
QIcon svgIcon(const QString& name)
{
    return Pictures::icon(name);
}

} // namespace

TMain_Form::TMain_Form(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Main_Form"));
    setWindowTitle(AppInfo::MainCaption);
    setFont(Fonts::uiFont(8));
    setFixedSize(ClientWidth, ClientHeight);
    setAccessibleName(AppInfo::MainCaption);

    VirtualTable1 = new VirtualTable(this);
    DataSource1 = new GridFilterProxy(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setSourceModel(VirtualTable1);
    DataSource1->setRowIcon(svgIcon(QStringLiteral("grid-row")));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(ClosingDelayMs);
    connect(Timer1, &QTimer::timeout, this,
            [this] { ErrorReport::guard([this] { Timer1Timer(); }); });

    m_ribbon = new Ribbon(this);
    m_ribbon->setObjectName(QStringLiteral("Ribbon"));
    // At the window's width from the start: an unsized ribbon is 100 pixels wide, and would
    // work out how to shrink every group into that at each button added.
    m_ribbon->resize(width(), m_ribbon->height());
    buildRibbon();
    buildGrid();
    dxStatusBar = new MainStatusBar(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ribbon);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(dxStatusBar);

    cxProgressBar1 = new LaunchProgressBar(this);
    cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));

    // Their pictures are read when the version check first shows one.
    image4 = new QLabel(this);
    image4->setObjectName(QStringLiteral("image4"));
    image4->setAccessibleName(QStringLiteral("Server de actualizare disponibil"));
    image5 = new QLabel(this);
    image5->setObjectName(QStringLiteral("image5"));
    image5->setAccessibleName(QStringLiteral("Server de actualizare indisponibil"));
    for (QLabel* globe : {image4, image5}) {
        globe->setAttribute(Qt::WA_TranslucentBackground);
        globe->setAlignment(Qt::AlignCenter);
        globe->setGeometry(GlobeLeft, GlobeTop, GlobeSize, GlobeSize);
    }

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setPlainText(QStringLiteral("RichEdit1"));
    RichEdit1->setGeometry(-400, -400, 185, 89);
    RichEdit1->hide();

    placeOverlays();
    // Neither globe until the version check has ended.
    updateGlobes();
    connect(m_ribbon, &Ribbon::minimizedChanged, this, &TMain_Form::updateGlobes);

    // The scheme in force is the skin store's: the ribbon and the status bar follow it. Until
    // FormCreate() selects the stored one that is the design's, Blue.
    connect(&Skins::instance(), &Skins::skinChanged, this, &TMain_Form::followScheme);
    followScheme();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    FormCreate();
}

TMain_Form::~TMain_Form() = default;

void TMain_Form::setDatabaseEngine(std::shared_ptr<DatabaseEngine> engine)
{
    m_engine = std::move(engine);
}

DatabaseEngine& TMain_Form::databaseEngine()
{
    // The engine starts on first use, as the real one does when its session is
    // first made active.
    // On Windows the engine is the real one, reached through the 32-bit bridge; nothing falls
    // back to the embedded engine there, so a launch without the bridge fails as one without
    // the engine does.
    if (!m_engine) {
#ifdef Q_OS_WIN
        m_engine = std::make_shared<BridgeEngine>(BridgeEngine::defaultProgram());
#else
        m_engine = std::make_shared<EmbeddedEngine>();
#endif
    }
    return *m_engine;
}

void TMain_Form::buildRibbon()
{
    dxRibbonPopupMenu1 = new QMenu(this);
    dxRibbonPopupMenu1->setObjectName(QStringLiteral("dxRibbonPopupMenu1"));
    RibbonApplicationMenu* menu = m_ribbon->applicationMenu();
    menu->setObjectName(QStringLiteral("ApplicationMenu"));
    MainCommands::build(*this, *m_ribbon, *dxRibbonPopupMenu1);
    m_ribbon->setCurrentTab(0);

    m_ribbon->setApplicationButtonIcon(svgIcon(QStringLiteral("app-logo")));
    menu->setRightPaneHeader(QStringLiteral("Startora Second Edition"));

    connect(m_ribbon, &Ribbon::resized, this,
            [this] { ErrorReport::guard([this] { RibbonResize(); }); });
}

void TMain_Form::buildGrid()
{
    auto* grid = new LinkGrid(VirtualTable1, DataSource1, Fonts::uiFont(10), this);
    grid->setPopupMenu(dxRibbonPopupMenu1);
    connect(grid, &LinkGrid::launchRequested, this,
            [this] { ErrorReport::guard([this] { cxGrid1DBTableView1DblClick(); }); });
    cxGrid1 = grid;
    m_grid = grid;
}

void TMain_Form::followScheme()
{
    const Scheme& scheme = Skins::instance().scheme();
    schemeButton(scheme)->setChecked(true);
    m_ribbon->setColors(scheme.ribbon);
    dxStatusBar->setSchemePalette(scheme.ribbon.toPalette());
    update();
}

void TMain_Form::showGlobe(bool serverAnswered)
{
    m_globeWanted[0] = serverAnswered;
    m_globeWanted[1] = !serverAnswered;
    updateGlobes();
}

void TMain_Form::updateGlobes()
{
    // The globes stand over the ribbon's groups: a minimised ribbon takes them away with its
    // groups instead of leaving them over the grid.
    const bool groupsShown = !m_ribbon->isMinimized();
    const QString pictures[2] = {QStringLiteral("globe-online"), QStringLiteral("globe-offline")};
    QLabel* const globes[2] = {image4, image5};
    for (int i = 0; i < 2; ++i) {
        const bool shown = groupsShown && m_globeWanted[i];
        if (shown && globes[i]->pixmap().isNull())
            globes[i]->setPixmap(Pictures::pixmap(pictures[i], GlobeSize, devicePixelRatioF()));
        globes[i]->setVisible(shown);
    }
}

void TMain_Form::placeOverlays()
{
    const int statusTop = height() - StatusBarHeight;
    cxProgressBar1->setGeometry(ProgressLeft, statusTop + 2, ProgressWidth, StatusBarHeight - 4);
    cxProgressBar1->raise();
    image4->raise();
    image5->raise();
}

QString TMain_Form::statusPanelText(int panel) const
{
    return dxStatusBar->panelText(panel);
}

void TMain_Form::setStatusPanelText(int panel, const QString& text)
{
    dxStatusBar->setPanelText(panel, text);
}

// ---------------------------------------------------------------- start-up, shut-down

void TMain_Form::FormCreate()
{
    ProgramFolder = OsServices::programFolder();
    FilesPlace = FilePlace::choose(ProgramFolder);
    const QString scheme = ReadColorSchemeSetting();
    try {
        ProcessTabDelimitedFile(FilesPlace.folder + QStringLiteral("setup.dat"));
    } catch (...) {
        // A missing or unreadable list starts the launcher with what was read.
    }
    SelectColorScheme(scheme);
}

void TMain_Form::ProcessTabDelimitedFile(const QString& fileName)
{
    readListFile(fileName, *VirtualTable1);
}

void TMain_Form::SaveTabDelimitedFile()
{
    writeListFile(FilesPlace.folder + QStringLiteral("Setup.dat"), *VirtualTable1);
}

void TMain_Form::FormClose()
{
    SaveColorSchemeSetting();
    SaveTabDelimitedFile();
}

void TMain_Form::Timer1Timer()
{
    cxProgressBar1->setPosition(0);
    setStatusPanelText(0, QStringLiteral("-"));
    Timer1->stop();
    close();
}

void TMain_Form::FormShow()
{
    // The check runs beside the window: the window is on screen and usable while the server is
    // asked, and a server that is slow or gone costs the user no wait.
    m_versionCheck = new BackgroundVersionCheck(this);
    connect(m_versionCheck, &BackgroundVersionCheck::finished, this,
            [this] { ErrorReport::guard([this] { versionChecked(); }); });
    // Loading the transfer library takes more processor time than painting the window: the
    // window is painted first, and a window that is not painted soon (started minimised)
    // does not hold the check back for long.
    QTimer::singleShot(VersionCheckDelayMs, this, &TMain_Form::startVersionCheck);
    m_versionCheckPending = true;
}

void TMain_Form::startVersionCheck()
{
    if (!m_versionCheckPending)
        return;
    m_versionCheckPending = false;
    m_versionCheck->start(OsServices::tempFolder(), m_dialogs.AboutBox->versionText());
}

void TMain_Form::versionChecked()
{
    const VersionCheckResult& result = m_versionCheck->result();
    showGlobe(result.fetched);
    m_versionCheck->rethrowError();
    if (!result.fetched)
        return;
    RichEdit1->setPlainText(result.fileText);
    m_newVersion = result.newVersion;
    if (result.differs)
        m_dialogs.veriunenoua_form->show();
}

void TMain_Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    ErrorReport::guard([this] { FormShow(); });
}

void TMain_Form::closeEvent(QCloseEvent* event)
{
    // While the link editor or the details window is open the window is disabled, and a close
    // request from the window manager (close button, Alt+F4, task bar) would end the program
    // under the open dialog. The program's own closing (the upgrade, the launch) goes on.
    if (event->spontaneous() && !isEnabled()) {
        event->ignore();
        return;
    }
    // Whatever escapes the save, of any kind, keeps the window open and is reported:
    // a close accepted without the end of the program would leave it running unseen.
    if (!ErrorReport::guard([this] { FormClose(); })) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT closed();
}

void TMain_Form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
    ErrorReport::guard([this] { RibbonResize(); });
}

void TMain_Form::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), dialogColor());
    if (m_versionCheckPending)
        QTimer::singleShot(0, this, &TMain_Form::startVersionCheck);
}

// ---------------------------------------------------------------- colour schemes

QString TMain_Form::ReadColorSchemeSetting()
{
    return ColorSchemes::readSetting(FilesPlace.folder);
}

RibbonCommand* TMain_Form::schemeButton(const Scheme& scheme) const
{
    // In the order of the scheme table.
    RibbonCommand* const buttons[] = {dxBarLargeButtonBlueScheme, dxBarLargeButtonBlackScheme,
                                      dxBarLargeButtonSilverScheme};
    return buttons[Schemes::indexOf(scheme)];
}

void TMain_Form::SelectColorScheme(const QString& value)
{
    schemeButton(Schemes::forStoredValue(value))->trigger();
}

void TMain_Form::SaveColorSchemeSetting()
{
    ColorSchemes::saveSetting(FilesPlace.folder, currentScheme().name);
}

void TMain_Form::ApplyColorScheme(const Scheme& scheme)
{
    Skins::instance().setScheme(scheme);
}

const Scheme& TMain_Form::currentScheme() const
{
    return Skins::instance().scheme();
}

QColor TMain_Form::dialogColor() const
{
    // Few colours on the display: every scheme falls back to the button shadow.
    if (const QScreen* s = screen(); s && s->depth() <= 8)
        return palette().color(QPalette::Dark);
    return currentScheme().dialog;
}

void TMain_Form::dxBarLargeButtonBlueSchemeClick()
{
    ApplyColorScheme(Schemes::blue());
}

void TMain_Form::dxBarLargeButtonBlackSchemeClick()
{
    ApplyColorScheme(Schemes::black());
}

void TMain_Form::dxBarLargeButtonSilverSchemeClick()
{
    ApplyColorScheme(Schemes::silver());
}

// ---------------------------------------------------------------- ribbon options

void TMain_Form::dxBarLargeButton6Click()
{
    m_ribbon->setSupportNonClientDrawing(!m_ribbon->supportNonClientDrawing());
    dxBarLargeButton7->setEnabled(m_ribbon->supportNonClientDrawing());
}

void TMain_Form::dxBarLargeButton7Click()
{
    m_ribbon->setApplicationButtonVisible(!m_ribbon->isApplicationButtonVisible());
}

void TMain_Form::dxBarLargeButton10Click()
{
    m_ribbon->setQuickAccessToolbarVisible(!m_ribbon->isQuickAccessToolbarVisible());
    const bool visible = m_ribbon->isQuickAccessToolbarVisible();
    dxBarLargeButton8->setEnabled(visible);
    dxBarLargeButton9->setEnabled(visible);
}

void TMain_Form::dxBarLargeButton8Click()
{
    m_ribbon->setQuickAccessToolbarPosition(QuickAccessToolbarPosition::AboveRibbon);
}

void TMain_Form::dxBarLargeButton9Click()
{
    m_ribbon->setQuickAccessToolbarPosition(QuickAccessToolbarPosition::BelowRibbon);
}

void TMain_Form::RibbonResize()
{
    if (!dxBarLargeButton8)
        return;
    if (m_ribbon->quickAccessToolbarPosition() == QuickAccessToolbarPosition::AboveRibbon)
        dxBarLargeButton8->setChecked(true);
    else
        dxBarLargeButton9->setChecked(true);
}

void TMain_Form::RibbonHelpButtonClick() {}

// ---------------------------------------------------------------- links

void TMain_Form::dxBarButtonFindClick()
{
    m_dialogs.AddMod_form->open(true, dialogColor());
}

void TMain_Form::Modifica1Click()
{
    // With every link filtered out of the grid there is no chosen link to act on. An empty
    // catalogue still goes on, to its own refusal.
    if (m_grid->onlyHiddenLinks())
        return;
    m_dialogs.AddMod_form->open(false, dialogColor());
}

void TMain_Form::dxBarButton9Click()
{
    if (m_grid->onlyHiddenLinks())
        return;
    m_dialogs.detalii_form->open(dialogColor());
}

void TMain_Form::cxGrid1DBTableView1DblClick()
{
    if (m_grid->onlyHiddenLinks())
        return;
    if (!m_launchView)
        m_launchView =
            std::make_unique<MainLaunchView>(*dxStatusBar, *cxProgressBar1, *this, *Timer1);
    m_launch = std::make_unique<LaunchSequence>(databaseEngine(), Shell::instance(), *m_launchView);
    m_launch->run(VirtualTable1->currentLink());
}

void TMain_Form::dxBarButton1Click()
{
    m_dialogs.AboutBox->open(dialogColor());
}

void TMain_Form::dxBarButtonReplaceClick()
{
    if (m_grid->onlyHiddenLinks())
        return;
    if (SkinMessageBox::confirm(QStringLiteral("Esti sigur ca doresti sa stergi ?"), this) ==
        SkinMessageBox::Result::Yes)
        VirtualTable1->deleteCurrent();
}

void TMain_Form::dxBarButton15Click()
{
    dxBarButtonReplaceClick();
}

void TMain_Form::dxBarButtonExitClick()
{
    close();
}

// ---------------------------------------------------------------- shortcuts

void TMain_Form::openWeb(const QString& address)
{
    shellOpen(address);
}

void TMain_Form::openMail(const QString& mailbox)
{
    shellOpen(ShortcutTargets::mailTo(mailbox));
}

void TMain_Form::dxBarLargeButton5Click()
{
    openWeb(ShortcutTargets::AssistanceDornik);
}

void TMain_Form::dxBarLargeButton4Click()
{
    openWeb(ShortcutTargets::AssistanceVelmora);
}

void TMain_Form::dxBarButton5Click()
{
    openMail(ShortcutTargets::OfficeMailbox);
}

void TMain_Form::dxBarButton4Click()
{
    openMail(ShortcutTargets::ServiceMailbox);
}

void TMain_Form::dxBarButton6Click()
{
    openWeb(ShortcutTargets::TeamSite);
}

void TMain_Form::dxBarButton2Click()
{
    openWeb(ShortcutTargets::ApplicationSite);
}

void TMain_Form::dxBarLargeButton2Click()
{
    openWeb(ShortcutTargets::ApplicationTeamSite);
}

void TMain_Form::dxBarButton16Click()
{
    openWeb(ShortcutTargets::CompanySite);
}

void TMain_Form::dxBarButton11Click()
{
    openWeb(ShortcutTargets::AccountingExpertise);
}

void TMain_Form::dxBarButton12Click()
{
    openWeb(ShortcutTargets::NationalBank);
}

void TMain_Form::dxBarLargeButton3Click()
{
    const QString tool = ProgramFolder + OsServices::joinRelative({QStringLiteral("FULLSAVE"),
                                                                   QStringLiteral("FULLSAVE.exe")});
    if (OsServices::fileExists(tool))
        shellOpen(tool);
    else
        SkinMessageBox::error(QStringLiteral("Acest modul este optional. Contactati producatorul "),
                              this);
}
