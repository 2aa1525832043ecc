#include "Tveriunenoua_form.h"

#include "AnimateGauge.h"
#include "core/AppInfo.h"
#include "core/ErrorReport.h"
#include "core/OsServices.h"
#include "core/Shell.h"
#include "update/KitList.h"
#include "update/T1.h"
#include "update/UpdateSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {
QLabel* framedLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    // The new version is the server's text: markup in it (an error page, an image of a
    // local file) is shown as it stands, never rendered.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

Tveriunenoua_form::Tveriunenoua_form(Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.ownVersion)
        m_hooks.ownVersion = [] {
            return AppInfo::OwnVersion;
        };
    if (!m_hooks.newVersion)
        m_hooks.newVersion = [] {
            return QString();
        };
    if (m_hooks.programFolder.isEmpty())
        m_hooks.programFolder = OsServices::programFolder();
    if (m_hooks.tempFolder.isEmpty())
        m_hooks.tempFolder = OsServices::tempFolder();
    if (!m_hooks.shellOpen)
        m_hooks.shellOpen = [](const QString& path) {
            shellOpen(path);
        };
    if (!m_hooks.closeMainWindow)
        m_hooks.closeMainWindow = [] {
        };

    setObjectName(QStringLiteral("veriunenoua_form"));
    setWindowTitle(QStringLiteral("  Versiune Noua"));
    setFixedSize(418, 118);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    Label2 = framedLabel(this, "Label2", QRect(8, 13, 186, 21));
    // Red whatever the colour scheme says.
    Label2->setStyleSheet(QStringLiteral("color: red;"));

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(200, 14, 210, 20);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setFormat(QStringLiteral("%p%"));
    Gauge1->setAlignment(Qt::AlignCenter);
    Gauge1->setAccessibleName(QStringLiteral("Progres descarcare"));

    Label1 = framedLabel(this, "Label1", QRect(8, 40, 186, 21));

    bsSkinAnimateGauge1 = new AnimateGauge(this);
    bsSkinAnimateGauge1->setObjectName(QStringLiteral("bsSkinAnimateGauge1"));
    bsSkinAnimateGauge1->setGeometry(200, 40, 210, 20);
    bsSkinAnimateGauge1->setAccessibleName(QStringLiteral("Stare descarcare"));

    bsSkinButton1 = new QPushButton(QStringLiteral("Upgrade"), this);
    bsSkinButton1->setObjectName(QStringLiteral("bsSkinButton1"));
    bsSkinButton1->setGeometry(152, 79, 113, 25);
    // Enter presses it when it has the focus, as Space does.
    bsSkinButton1->setAutoDefault(true);
    connect(bsSkinButton1, &QPushButton::clicked, this,
            [this] { ErrorReport::guard([this] { SpeedButton2Click(); }); });

    // Holds the kit list; it lies below the client area and is never seen.
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(144, 158, 121, 97);
    ListBox1->setSortingEnabled(false);
    ListBox1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this,
            [this] { ErrorReport::guard([this] { Timer1Timer(); }); });

    // The launcher may end while the worker is still downloading: the transfer
    // is aborted and the thread joined before anything is torn down.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &Tveriunenoua_form::stopWorker);
}

Tveriunenoua_form::~Tveriunenoua_form()
{
    stopWorker();
}

void Tveriunenoua_form::stopWorker()
{
    if (m_worker) {
        m_worker->abort();
        m_worker->wait();
    }
}

void Tveriunenoua_form::FormShow()
{
    Label1->setText(QStringLiteral("  Versiunea curenta:") + m_hooks.ownVersion());
    Label2->setText(QStringLiteral("  Noua versiune: ") + m_hooks.newVersion());
    ListBox1->clear();
    const FetchedKitList kit = fetchKitList(m_hooks.tempFolder);
    ListBox1->addItems(kit.names);
}

void Tveriunenoua_form::SpeedButton2Click()
{
    QStringList kit;
    for (int i = 0; i < ListBox1->count(); ++i)
        kit << ListBox1->item(i)->text();

    bsSkinButton1->setEnabled(false);
    // With no kit there is nothing to fetch and nothing to open at the end: say so,
    // and leave the launcher running.
    if (kit.isEmpty()) {
        bsSkinAnimateGauge1->setProgressText(UpdateSettings::NothingToDownloadText);
        return;
    }
    // A version text that would lead outside the kit folder stops the upgrade here,
    // before any folder or file is made, and says why.
    const QString newVersion = m_hooks.newVersion();
    if (!isPlainFolderName(newVersion)) {
        bsSkinAnimateGauge1->setProgressText(UpdateSettings::InvalidVersionText);
        return;
    }
    bsSkinAnimateGauge1->startAnimation();
    m_versionFolder = versionFolderPath(m_hooks.programFolder, newVersion);
    OsServices::createFolder(kitFolderPath(m_hooks.programFolder));
    OsServices::createFolder(m_versionFolder);

    m_worker = new T1(kit, m_versionFolder, this);
    connect(m_worker, &T1::maximumRequested, Gauge1, &QProgressBar::setMaximum,
            Qt::QueuedConnection);
    connect(m_worker, &T1::activityTextRequested, bsSkinAnimateGauge1,
            &AnimateGauge::setProgressText, Qt::QueuedConnection);
    connect(
        m_worker, &T1::advanceRequested, Gauge1, [this] { Gauge1->setValue(Gauge1->value() + 1); },
        Qt::QueuedConnection);
    connect(m_worker, &T1::timerStartRequested, Timer1, qOverload<>(&QTimer::start),
            Qt::QueuedConnection);
    m_worker->start();
}

void Tveriunenoua_form::Timer1Timer()
{
    Timer1->stop();
    UpgradeReady = true;
    // Qt sends no close event to a window the user has already closed, yet the kit
    // must be opened and the launcher ended all the same.
    if (isVisible())
        close();
    else
        FormClose();
}

void Tveriunenoua_form::FormClose()
{
    if (!UpgradeReady || ListBox1->count() == 0)
        return;
    // The shell gets the path as Windows writes it, not with the kit folder's own slashes.
    m_hooks.shellOpen(
        QDir::toNativeSeparators(kitFilePath(m_versionFolder, ListBox1->item(0)->text())));
    m_hooks.closeMainWindow();
}

void Tveriunenoua_form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The window is shown whatever the kit list's fetch came to.
    ErrorReport::guard([this] { FormShow(); });
}

void Tveriunenoua_form::closeEvent(QCloseEvent* event)
{
    ErrorReport::guard([this] { FormClose(); });
    event->accept();
}
