#include "EndRequests.h"

#include "core/ErrorReport.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <exception>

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

EndRequests::EndRequests(std::function<void()> onEnd, std::function<void()> onSave, QObject* parent)
    : QObject(parent)
    , m_onEnd(std::move(onEnd))
    , m_onSave(std::move(onSave))
{
#ifdef Q_OS_UNIX
    // Non-blocking both ways: the handler must never wait, not even when signals come
    // faster than the loop reads them (a full pair then drops the byte, and the bytes
    // already there end the program all the same), and the reader empties the pair
    // without waiting for more.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) == 0) {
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
    // The session manager's request to save. It must not end the program: a checkpoint
    // asks for it while the session goes on, and a logout may still be cancelled by
    // another program. At logout the manager's end request follows, which Qt turns into
    // closing every window, and so into the same end as Exit.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &EndRequests::commitData,
                Qt::DirectConnection);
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
    // Every signal that came in the meantime asks for the same one end.
    char bytes[64];
    bool any = false;
    while (::read(signalSockets[1], bytes, sizeof(bytes)) > 0)
        any = true;
    if (!any)
        return;
#endif
    if (m_onEnd)
        m_onEnd();
}

void EndRequests::commitData(QSessionManager& manager)
{
    if (!m_onSave)
        return;
    std::exception_ptr failure;
    try {
        m_onSave();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        return;
    // The manager hears that the save failed. The report is a box that waits for the
    // user, and during a logout the user's input is held until the manager grants the
    // program a turn: without one the box would wait for ever, and the logout with it.
    // With one, the logout is stopped too, so that the user can act on the report.
    manager.cancel();
    if (manager.allowsErrorInteraction())
        ErrorReport::guard([&] { std::rethrow_exception(failure); });
}
