#include "MainLaunchView.h"

#include "LaunchProgressBar.h"
#include "SkinMessageBox.h"
#include "TMain_Form.h"

#include "core/Shell.h"

#include <QTimer>

void MainLaunchView::setStatusText(const QString& text)
{
    m_form.setStatusPanelText(0, text);
}

void MainLaunchView::setProgressPosition(int position)
{
    m_form.cxProgressBar1->setPosition(position);
}

void MainLaunchView::setProgressText(const QString& text)
{
    m_form.cxProgressBar1->setText(text);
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
