#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class AnimateGauge;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class T1;

// The upgrade window: shows both versions, fetches the kit list when shown, and on
// "Upgrade" lets the worker T1 download the kit into Kit/v.<new version>. One second
// after the last file it closes, opens the kit's first file and ends the launcher.
class Tveriunenoua_form : public QWidget
{
    Q_OBJECT
public:
    // What the window takes from the rest of the launcher; an empty hook or folder
    // falls back to the launcher's own service.
    struct Hooks
    {
        // The About box's version label text.
        std::function<QString()> ownVersion;
        // The first line of the fetched version text.
        std::function<QString()> newVersion;
        QString programFolder;
        QString tempFolder;
        std::function<void(const QString& path)> shellOpen;
        // Saves and ends the launcher.
        std::function<void()> closeMainWindow;
    };

    explicit Tveriunenoua_form(Hooks hooks = {}, QWidget* parent = nullptr);
    // Aborts a running download and joins the worker, so nothing is handed to a
    // window that is gone.
    ~Tveriunenoua_form() override;

    void FormShow();
    void SpeedButton2Click();
    void Timer1Timer();
    void FormClose();

    bool upgradeReady() const { return UpgradeReady; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void stopWorker();

    Hooks m_hooks;
    QLabel* Label2 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* Label1 = nullptr;
    AnimateGauge* bsSkinAnimateGauge1 = nullptr;
    QPushButton* bsSkinButton1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QTimer* Timer1 = nullptr;
    T1* m_worker = nullptr;
    QString m_versionFolder;
    bool UpgradeReady = false;
};
