#include "Application.h"

#include "core/ErrorReport.h"
#include "ui/DesktopShell.h"

#include <QMessageBox>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // No display name: Qt would append it to the title of every window. The general error
    // report gives its caption itself.
    setApplicationName(QStringLiteral("Startora"));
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
        // An error names paths and files, whose markup must not be rendered.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}
