#include "TestServer.h"

#include <httplib.h>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <chrono>

TestServer::TestServer()
    : m_server(std::make_unique<httplib::Server>())
{
    start();
}

#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
TestServer::TestServer(const QString& certificatePath, const QString& keyPath)
    : m_server(std::make_unique<httplib::SSLServer>(certificatePath.toLocal8Bit().constData(),
                                                    keyPath.toLocal8Bit().constData()))
    , m_tls(true)
{
    start();
}
#else
// Without OpenSSL (the Windows build's header) there is no TLS server: this one never starts,
// so isRunning() is false and a test that needs it says so.
TestServer::TestServer(const QString&, const QString&)
    : m_server(std::make_unique<httplib::Server>())
    , m_tls(true)
{}
#endif

void TestServer::start()
{
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& answer) {
        Response response;
        {
            std::unique_lock lock(m_mutex);
            m_requests << QString::fromStdString(request.path);
            const auto found = m_routes.find(request.path);
            if (found == m_routes.end()) {
                answer.status = 404;
                return;
            }
            response = found->second;
            if (response.held) {
                ++m_waiting;
                m_releasedCondition.wait_for(lock, std::chrono::seconds(30),
                                             [this] { return m_released; });
                --m_waiting;
            }
        }
        answer.status = response.status;
        if (!response.location.empty())
            answer.set_header("Location", response.location);
        if (response.chunked) {
            auto body = std::make_shared<std::string>(response.body);
            answer.set_chunked_content_provider(
                "application/octet-stream",
                [this, body, response](size_t offset, httplib::DataSink& sink) {
                    if (offset > 0 && response.chunkPause.count() > 0)
                        std::this_thread::sleep_for(response.chunkPause);
                    if (m_stopping.load())
                        return false;
                    if (offset < body->size())
                        sink.write(body->data() + offset,
                                   std::min(response.chunkBytes, body->size() - offset));
                    else
                        sink.done();
                    return true;
                });
        } else {
            answer.set_content(response.body, "application/octet-stream");
        }
    });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port > 0) {
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        for (int i = 0; i < 500 && !m_server->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TestServer::~TestServer()
{
    m_stopping = true;
    release();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool TestServer::isRunning() const
{
    return m_port > 0 && m_server->is_running();
}

QString TestServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

void TestServer::set(const std::string& path, Response response)
{
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(response);
}

void TestServer::setBody(const std::string& path, const std::string& body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    set(path, response);
}

void TestServer::setRedirect(const std::string& path, const std::string& location, int status)
{
    Response response;
    response.status = status;
    response.location = location;
    set(path, response);
}

void TestServer::setHeld(const std::string& path, const std::string& body)
{
    Response response;
    response.body = body;
    response.held = true;
    set(path, response);
}

void TestServer::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_releasedCondition.notify_all();
}

QStringList TestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int TestServer::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

namespace {
// Winsock's sockets are handles closed with closesocket(); the small values it hands out fit an
// int, and INVALID_SOCKET becomes -1.
void closeSocket(int fd)
{
#ifdef _WIN32
    ::closesocket(SOCKET(fd));
#else
    ::close(fd);
#endif
}

int boundSocket(int& port)
{
    const int fd = int(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            closeSocket(fd);
        port = -1;
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}
} // namespace

SilentServer::SilentServer()
{
    m_socket = boundSocket(m_port);
    if (m_socket >= 0)
        ::listen(m_socket, 16);
}

SilentServer::~SilentServer()
{
    if (m_socket >= 0)
        closeSocket(m_socket);
}

QString SilentServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

RecordingProxy::RecordingProxy()
{
    m_socket = boundSocket(m_port);
    if (m_socket >= 0 && ::listen(m_socket, 16) == 0)
        m_thread = std::thread([this] { serve(); });
}

RecordingProxy::~RecordingProxy()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        closeSocket(m_socket);
}

QStringList RecordingProxy::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

// One connection at a time: a client's request head is read, recorded and refused.
// The waits are short so that the destructor is seen soon.
void RecordingProxy::serve()
{
    while (!m_stopping) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(m_socket, &ready);
        timeval wait{0, 100 * 1000};
        if (::select(m_socket + 1, &ready, nullptr, nullptr, &wait) <= 0)
            continue;
        const int client = int(::accept(m_socket, nullptr, nullptr));
        if (client < 0)
            continue;
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384 && !m_stopping) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(client, &readable);
            timeval step{0, 100 * 1000};
            if (::select(client + 1, &readable, nullptr, nullptr, &step) <= 0)
                continue;
            const int got = int(::recv(client, buffer, sizeof(buffer), 0));
            if (got <= 0)
                break;
            head.append(buffer, size_t(got));
        }
        if (!head.empty()) {
            std::lock_guard lock(m_mutex);
            m_requests << QString::fromStdString(head.substr(0, head.find("\r\n")));
        }
        static const char refusal[] =
            "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(client, refusal, int(sizeof(refusal) - 1), 0);
        closeSocket(client);
    }
}

int closedPort()
{
    int port = -1;
    const int fd = boundSocket(port);
    if (fd >= 0)
        closeSocket(fd);
    return port;
}
