#include "Application.h"
#include "Startora.h"

#include "core/SingleInstance.h"
#include "ui/Pictures.h"

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// Without a display the toolkit would stop with an error of its own; say plainly
// what is missing and how to run the launcher anyway.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}
} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(
            stderr,
            "Startora needs a graphical display, and none was found (DISPLAY is not set).\n"
            "Run it on a desktop, or under a virtual display:\n"
            "    xvfb-run -a %s\n",
            argc > 0 ? argv[0] : "Startora");
        return 1;
    }
    // The launcher reads no command line: the toolkit gets the program name only.
    int toolkitArgc = argc > 0 ? 1 : 0;
    Application app(toolkitArgc, argv);
    // A second copy would save over the first one's links: it brings the running copy to the
    // front instead, before building any window of its own.
    SingleInstance instance(SingleInstance::defaultFolder());
    if (instance.claim() == SingleInstance::Claim::Running) {
#ifdef Q_OS_WIN
        // Windows lets a program take the foreground only when the one in front allows it:
        // this copy was just started by the user, so it is in front and passes that on, and
        // stays until the running copy has come forward.
        ::AllowSetForegroundWindow(ASFW_ANY);
#endif
        instance.askRunningToShow();
        return 0;
    }
    // Every window, dialogs included, shows the program's icon in its title bar and task bar.
    QApplication::setWindowIcon(Pictures::icon(QStringLiteral("app-logo")));
    Startora startora;
    QObject::connect(&instance, &SingleInstance::showRequested,
                     [&startora] { startora.bringToFront(); });
    return startora.run();
}
