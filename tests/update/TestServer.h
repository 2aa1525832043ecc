#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// An HTTP server on 127.0.0.1 with a port of its own, serving what a test sets.
// A path that was not set answers 404.
class TestServer
{
public:
    struct Response
    {
        int status = 200;
        std::string body;
        std::string location;
        // Sent without a length, in chunks of chunkBytes with chunkPause between them:
        // a slow or dripping server.
        bool chunked = false;
        size_t chunkBytes = 16;
        std::chrono::milliseconds chunkPause{0};
        // Answered only after release(), so a test can act while a fetch hangs.
        bool held = false;
    };

    TestServer();
    // A TLS server with the given certificate and key files.
    TestServer(const QString& certificatePath, const QString& keyPath);
    ~TestServer();

    bool isRunning() const;
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>/" (or https://).
    QString baseUrl() const;

    void set(const std::string& path, Response response);
    void setBody(const std::string& path, const std::string& body, int status = 200);
    void setRedirect(const std::string& path, const std::string& location, int status = 302);
    void setHeld(const std::string& path, const std::string& body);
    void release();

    // Every path asked for, in order, as the server decoded it.
    QStringList requests() const;
    // How many requests are waiting in a held answer.
    int waiting() const;

private:
    void start();

    std::unique_ptr<httplib::Server> m_server;
    // Ends a dripping answer when the server is stopped.
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    int m_port = -1;
    bool m_tls = false;

    mutable std::mutex m_mutex;
    std::condition_variable m_releasedCondition;
    bool m_released = false;
    int m_waiting = 0;
    std::map<std::string, Response> m_routes;
    QStringList m_requests;
};

// Takes connections on 127.0.0.1 into its backlog and never answers one.
class SilentServer
{
public:
    SilentServer();
    ~SilentServer();
    QString baseUrl() const;

private:
    int m_socket = -1;
    int m_port = -1;
};

// A proxy on 127.0.0.1 that records the first line of every request it is sent
// ("CONNECT host:443 HTTP/1.1") and refuses each with 403.
class RecordingProxy
{
public:
    RecordingProxy();
    ~RecordingProxy();
    bool isRunning() const { return m_socket >= 0; }
    int port() const { return m_port; }
    QStringList requests() const;

private:
    void serve();

    int m_socket = -1;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QStringList m_requests;
};

// A port on 127.0.0.1 where nothing listens.
int closedPort();
