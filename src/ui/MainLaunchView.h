#pragma once

#include "launch/LaunchView.h"

class LaunchProgressBar;
class MainStatusBar;
class QTimer;
class QWidget;

// The launch's view of the main window: panel 0 of its status bar, its progress bar, the plain
// message box over it and its closing timer, each handed over when the window is built.
class MainLaunchView final : public LaunchView
{
public:
    MainLaunchView(MainStatusBar& statusBar, LaunchProgressBar& progressBar, QWidget& window,
                   QTimer& closingTimer)
        : m_statusBar(statusBar)
        , m_progressBar(progressBar)
        , m_window(window)
        , m_closingTimer(closingTimer)
    {}

    void setStatusText(const QString& text) override;
    void setProgressPosition(int position) override;
    void setProgressText(const QString& text) override;
    void showPlainMessage(const QString& text) override;
    void enableTimer1() override;

private:
    MainStatusBar& m_statusBar;
    LaunchProgressBar& m_progressBar;
    QWidget& m_window;
    QTimer& m_closingTimer;
};
