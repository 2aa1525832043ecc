#include "MainLaunchView.h"

#include "LaunchProgressBar.h"
#include "MainStatusBar.h"
#include "SkinMessageBox.h"
#include "TMain_Form.h"

#include "core/Shell.h"

#include <QTimer>

// The launch runs on this thread from its first step to its last and gives the event loop no
// turn: the engine's calls block it, and nothing else may run before the launch ends. A paint
// that is only scheduled would come after the launch, so each step is drawn at once.

void MainLaunchView::setStatusText(const QString& text)
{
    m_form.setStatusPanelText(0, text);
    m_form.dxStatusBar->repaint();
}

void MainLaunchView::setProgressPosition(int position)
{
    m_form.cxProgressBar1->setPosition(position);
    m_form.cxProgressBar1->repaint();
}

void MainLaunchView::setProgressText(const QString& text)
{
    m_form.cxProgressBar1->setText(text);
    m_form.cxProgressBar1->repaint();
}

void MainLaunchView::showPlainMessage(const QString& text)
{
    SkinMessageBox::plain(text, &m_form);
}

void MainLaunchView::startExecutable(const QString& path)
{
    shellOpen(path);
}

void MainLaunchView::enableTimer1()
{
    // Enabling a running timer does not restart it.
    if (!m_form.Timer1->isActive())
        m_form.Timer1->start();
}
