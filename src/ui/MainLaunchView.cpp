#include "MainLaunchView.h"

#include "LaunchProgressBar.h"
#include "MainStatusBar.h"
#include "SkinMessageBox.h"

#include <QTimer>

// The launch runs on this thread from its first step to its last and gives the event loop no
// turn: the engine's calls block it, and nothing else may run before the launch ends. A paint
// that is only scheduled would come after the launch, so each step is drawn at once.

void MainLaunchView::setStatusText(const QString& text)
{
    m_statusBar.setPanelText(0, text);
    m_statusBar.repaint();
}

void MainLaunchView::setProgressPosition(int position)
{
    m_progressBar.setPosition(position);
    m_progressBar.repaint();
}

void MainLaunchView::setProgressText(const QString& text)
{
    m_progressBar.setText(text);
    m_progressBar.repaint();
}

void MainLaunchView::showPlainMessage(const QString& text)
{
    SkinMessageBox::plain(text, &m_window);
}

void MainLaunchView::enableTimer1()
{
    // Enabling a running timer does not restart it.
    if (!m_closingTimer.isActive())
        m_closingTimer.start();
}
