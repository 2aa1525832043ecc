#pragma once

#include <QString>

// What the launch shows in the main window. The window implements it over its status bar,
// progress bar, message box and Timer1; tests implement it with a recorder.
class LaunchView
{
public:
    virtual ~LaunchView();

    // Panel 0 of the status bar.
    virtual void setStatusText(const QString& text) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void setProgressText(const QString& text) = 0;
    // The plain, modal message box; returns when the user has closed it.
    virtual void showPlainMessage(const QString& text) = 0;
    // Arms the closing timer. Arming it while it runs does not restart it.
    virtual void enableTimer1() = 0;
};
