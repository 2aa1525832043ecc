#include "Application.h"

#include "AppInfo.h"
#include "DesktopShell.h"
#include "ErrorReport.h"

#include <QMessageBox>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The task bar and the general error report carry this title.
    setApplicationName(QStringLiteral("Startora"));
    setApplicationDisplayName(AppInfo::Title);
    setQuitOnLastWindowClosed(false);
    installErrorReportBox();
    static DesktopShell desktopShell;
    Shell::setInstance(&desktopShell);
}

Application::~Application()
{
    Shell::setInstance(nullptr);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    ErrorReport::guard([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

void Application::installErrorReportBox()
{
    ErrorReport::setSink([](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
        box.exec();
    });
}
