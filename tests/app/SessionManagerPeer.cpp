#include "SessionManagerPeer.h"

#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

// ICElib names these as macros; the code below keeps to its own names.
#undef Bool
#undef Status

namespace {
// Everything libICE and libSM hand over is allocated with malloc and freed with free.
struct FreeWithFree
{
    void operator()(void* data) const { std::free(data); }
};
using CString = std::unique_ptr<char, FreeWithFree>;

bool isLocal(const char* networkId)
{
    return networkId &&
           (std::strncmp(networkId, "local/", 6) == 0 || std::strncmp(networkId, "unix/", 5) == 0);
}

SessionManagerPeer* current = nullptr;
} // namespace

// The sockets libICE listens on: every transport it offers, of which only the local ones are
// told to clients and watched.
struct SessionManagerPeer::Listeners
{
    int count = 0;
    IceListenObj* objects = nullptr;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;

    ~Listeners()
    {
        notifiers.clear();
        if (objects)
            IceFreeListenObjs(count, objects);
    }
};

// One accepted ICE connection and, once the client set it up, its session protocol.
struct SessionManagerPeer::Connection
{
    IceConn ice = nullptr;
    SmsConn sms = nullptr;
    QSocketNotifier* notifier = nullptr;

    ~Connection()
    {
        // It may be the notifier whose signal led here.
        notifier->setEnabled(false);
        notifier->deleteLater();
        if (!ice)
            return;
        if (sms)
            SmsCleanUp(sms);
        IceSetShutdownNegotiation(ice, 0);
        IceCloseConnection(ice);
    }
};

struct SessionManagerPeer::Callbacks
{
    static SessionManagerPeer* peer(SmPointer data)
    {
        return static_cast<SessionManagerPeer*>(data);
    }

    // Only clients on this machine, through a local socket, get in; there is no ICE
    // authority file to share.
    static int hostIsLocal(char* hostName) { return isLocal(hostName); }

    static int newClient(SmsConn sms, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                         char** failureReason)
    {
        SessionManagerPeer* self = peer(data);
        if (!self->m_connection || self->m_connection->sms ||
            SmsGetIceConnection(sms) != self->m_connection->ice) {
            *failureReason = strdup("this session manager takes one client");
            return 0;
        }
        self->m_connection->sms = sms;
        *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
                SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
                SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask |
                SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
        *callbacks = {};
        callbacks->register_client = {&registerClient, data};
        callbacks->interact_request = {&interactRequest, data};
        callbacks->interact_done = {&interactDone, data};
        callbacks->save_yourself_request = {&saveYourselfRequest, data};
        callbacks->save_yourself_phase2_request = {&saveYourselfPhase2Request, data};
        callbacks->save_yourself_done = {&saveYourselfDone, data};
        callbacks->close_connection = {&closeConnection, data};
        callbacks->set_properties = {&setProperties, data};
        callbacks->delete_properties = {&deleteProperties, data};
        callbacks->get_properties = {&getProperties, data};
        return 1;
    }

    static int registerClient(SmsConn sms, SmPointer data, char* previousId)
    {
        CString previous(previousId);
        CString id(SmsGenerateClientID(sms));
        // Without a network address for this host libSM makes no ID; any unique text serves.
        if (!id)
            id.reset(strdup("1startora-test-client"));
        if (!SmsRegisterClientReply(sms, id.get()))
            return 0;
        peer(data)->m_received << QStringLiteral("RegisterClient");
        // A new client's first save tells the manager how to start it again; desktops' managers
        // ask for it at once.
        SmsSaveYourself(sms, SmSaveLocal, 0, SmInteractStyleNone, 0);
        return 1;
    }

    static void interactRequest(SmsConn sms, SmPointer data, int)
    {
        peer(data)->m_received << QStringLiteral("InteractRequest");
        // The only client: its turn is now.
        SmsInteract(sms);
    }

    static void interactDone(SmsConn, SmPointer data, int cancelShutdown)
    {
        peer(data)->m_received << (cancelShutdown ? QStringLiteral("InteractDone cancel-shutdown")
                                                  : QStringLiteral("InteractDone"));
    }

    static void saveYourselfRequest(SmsConn, SmPointer data, int, int, int, int, int)
    {
        peer(data)->m_received << QStringLiteral("SaveYourselfRequest");
    }

    static void saveYourselfPhase2Request(SmsConn sms, SmPointer data)
    {
        peer(data)->m_received << QStringLiteral("SaveYourselfPhase2Request");
        // Every other client (there is none) is through its first phase.
        SmsSaveYourselfPhase2(sms);
    }

    static void saveYourselfDone(SmsConn, SmPointer data, int success)
    {
        peer(data)->m_received << (success ? QStringLiteral("SaveYourselfDone success")
                                           : QStringLiteral("SaveYourselfDone failure"));
    }

    static void closeConnection(SmsConn, SmPointer data, int count, char** reasons)
    {
        SmFreeReasons(count, reasons);
        peer(data)->m_received << QStringLiteral("CloseConnection");
        // The connection cannot be closed from inside its own message processing.
        peer(data)->m_closing = true;
    }

    static void setProperties(SmsConn, SmPointer data, int count, SmProp** properties)
    {
        for (int i = 0; i < count; ++i) {
            SmProp* property = properties[i];
            QStringList values;
            for (int v = 0; v < property->num_vals; ++v) {
                values << QString::fromUtf8(static_cast<const char*>(property->vals[v].value),
                                            property->vals[v].length);
            }
            peer(data)->recordProperty(QString::fromLatin1(property->name), values);
            SmFreeProperty(property);
        }
        std::free(properties);
    }

    static void deleteProperties(SmsConn, SmPointer data, int count, char** names)
    {
        for (int i = 0; i < count; ++i) {
            peer(data)->recordProperty(QString::fromLatin1(names[i]), {});
            std::free(names[i]);
        }
        std::free(names);
    }

    static void getProperties(SmsConn sms, SmPointer) { SmsReturnProperties(sms, 0, nullptr); }

    // libICE's own handlers end the process; a test reports instead.
    static void ioError(IceConn) {}
    static void iceError(IceConn, int, int, unsigned long, int, int severity, IcePointer)
    {
        if (current)
            current->m_received << QStringLiteral("ProtocolError %1").arg(severity);
    }
    static void smsError(SmsConn, int, int, unsigned long, int, int severity, SmPointer)
    {
        if (current)
            current->m_received << QStringLiteral("ProtocolError %1").arg(severity);
    }
};

namespace {
IceIOErrorHandler previousIoHandler = nullptr;
IceErrorHandler previousErrorHandler = nullptr;
SmsErrorHandler previousSmsHandler = nullptr;
void (*previousPipeHandler)(int) = SIG_DFL;
} // namespace

SessionManagerPeer::SessionManagerPeer()
{
    Q_ASSERT(!current);
    current = this;
    previousIoHandler = IceSetIOErrorHandler(&Callbacks::ioError);
    previousErrorHandler = IceSetErrorHandler(&Callbacks::iceError);
    previousSmsHandler = SmsSetErrorHandler(&Callbacks::smsError);
    // A write to a client that has gone must fail, not end the test.
    previousPipeHandler = std::signal(SIGPIPE, SIG_IGN);
}

SessionManagerPeer::~SessionManagerPeer()
{
    m_connection.reset();
    m_listeners.reset();
    std::signal(SIGPIPE, previousPipeHandler);
    SmsSetErrorHandler(previousSmsHandler);
    IceSetErrorHandler(previousErrorHandler);
    IceSetIOErrorHandler(previousIoHandler);
    current = nullptr;
}

QString SessionManagerPeer::listen()
{
    char error[256] = {};
    // A second peer in the same process keeps the first one's registration and takes over
    // its new clients.
    if (!SmsInitialize("Startora tests", "1.0", &Callbacks::newClient, this,
                       &Callbacks::hostIsLocal, sizeof error, error))
        return QStringLiteral("libSM did not start: ") + QString::fromLocal8Bit(error);

    auto listeners = std::make_unique<Listeners>();
    if (!IceListenForConnections(&listeners->count, &listeners->objects, sizeof error, error))
        return QStringLiteral("libICE did not listen: ") + QString::fromLocal8Bit(error);

    std::vector<IceListenObj> local;
    for (int i = 0; i < listeners->count; ++i) {
        IceListenObj object = listeners->objects[i];
        IceSetHostBasedAuthProc(object, &Callbacks::hostIsLocal);
        if (!isLocal(CString(IceGetListenConnectionString(object)).get()))
            continue;
        local.push_back(object);
        auto notifier = std::make_unique<QSocketNotifier>(IceGetListenConnectionNumber(object),
                                                          QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, [this, object] {
            IceAcceptStatus status;
            IceConn ice = IceAcceptConnection(object, &status);
            if (!ice)
                return;
            if (m_connection) {
                IceSetShutdownNegotiation(ice, 0);
                IceCloseConnection(ice);
                return;
            }
            m_closing = false;
            m_connection = std::make_unique<Connection>();
            m_connection->ice = ice;
            m_connection->notifier =
                new QSocketNotifier(IceConnectionNumber(ice), QSocketNotifier::Read, this);
            connect(m_connection->notifier, &QSocketNotifier::activated, this,
                    &SessionManagerPeer::processMessages);
        });
        listeners->notifiers.push_back(std::move(notifier));
    }
    if (local.empty())
        return QStringLiteral("libICE offers no local socket");
    m_address = QString::fromLocal8Bit(
        CString(IceComposeNetworkIdList(int(local.size()), local.data())).get());
    m_listeners = std::move(listeners);
    return {};
}

bool SessionManagerPeer::connected() const
{
    return m_connection && m_connection->sms;
}

QStringList SessionManagerPeer::property(const QString& name) const
{
    for (const auto& [key, values] : m_properties) {
        if (key == name)
            return values;
    }
    return {};
}

void SessionManagerPeer::recordProperty(const QString& name, const QStringList& values)
{
    for (auto& [key, old] : m_properties) {
        if (key == name) {
            old = values;
            return;
        }
    }
    m_properties.append({name, values});
}

void SessionManagerPeer::saveYourself(int saveType, bool shutdown, int interactStyle, bool fast)
{
    if (connected())
        SmsSaveYourself(m_connection->sms, saveType, shutdown, interactStyle, fast);
}

void SessionManagerPeer::saveComplete()
{
    if (connected())
        SmsSaveComplete(m_connection->sms);
}

void SessionManagerPeer::shutdownCancelled()
{
    if (connected())
        SmsShutdownCancelled(m_connection->sms);
}

void SessionManagerPeer::die()
{
    if (connected())
        SmsDie(m_connection->sms);
}

void SessionManagerPeer::processMessages()
{
    if (!m_connection)
        return;
    switch (IceProcessMessages(m_connection->ice, nullptr, nullptr)) {
    case IceProcessMessagesSuccess:
        if (m_closing || IceConnectionStatus(m_connection->ice) == IceConnectRejected)
            m_connection.reset();
        break;
    case IceProcessMessagesIOError:
        if (!m_closing)
            m_received << QStringLiteral("ConnectionLost");
        m_connection.reset();
        break;
    case IceProcessMessagesConnectionClosed:
        // libICE closed and freed the connection itself, and with it what libSM kept.
        m_connection->ice = nullptr;
        m_connection.reset();
        break;
    }
}
