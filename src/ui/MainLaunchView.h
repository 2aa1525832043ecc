#pragma once

#include "launch/LaunchView.h"

class TMain_Form;

// The launch's view of the main window: the status bar, the progress bar, the plain
// message box, the desktop and the closing timer.
class MainLaunchView final : public LaunchView
{
public:
    explicit MainLaunchView(TMain_Form& form)
        : m_form(form)
    {}

    void setStatusText(const QString& text) override;
    void setProgressPosition(int position) override;
    void setProgressText(const QString& text) override;
    void showPlainMessage(const QString& text) override;
    void startExecutable(const QString& path) override;
    void enableTimer1() override;

private:
    TMain_Form& m_form;
};
