#include "EndRequests.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
// A signal handler may do almost nothing: it writes one byte into a socket pair,
// and the user-interface thread reads it when it next looks (Qt's documented way
// of taking Unix signals into the event loop).
int signalSockets[2] = {-1, -1};
constexpr int EndSignals[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void onEndSignal(int number)
{
    const int savedErrno = errno;
    const char byte = char(number);
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
    errno = savedErrno;
}
#endif
} // namespace

EndRequests::EndRequests(std::function<void()> onEnd, QObject* parent)
    : QObject(parent)
    , m_onEnd(std::move(onEnd))
{
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) == 0) {
        m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &EndRequests::takeSignal);
        struct sigaction action = {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int number : EndSignals)
            ::sigaction(number, &action, nullptr);
    }
#endif
    // The session's end: the data is saved the same way, by ending as Exit does.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
            if (m_onEnd)
                m_onEnd();
        });
    }
}

EndRequests::~EndRequests()
{
#ifdef Q_OS_UNIX
    if (m_notifier) {
        for (const int number : EndSignals)
            ::signal(number, SIG_DFL);
        delete m_notifier;
        ::close(signalSockets[0]);
        ::close(signalSockets[1]);
        signalSockets[0] = signalSockets[1] = -1;
    }
#endif
}

void EndRequests::takeSignal()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    if (::read(signalSockets[1], &byte, 1) != 1)
        return;
#endif
    if (m_onEnd)
        m_onEnd();
}
