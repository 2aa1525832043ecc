#pragma once

#include <QApplication>

// The application object. Every handler runs inside an event dispatch: an
// exception that escapes one is caught here and shown by the general error
// report, and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    bool notify(QObject* receiver, QEvent* event) override;

    // Installs the system message box as the sink of the general error report.
    static void installErrorReportBox();
};
