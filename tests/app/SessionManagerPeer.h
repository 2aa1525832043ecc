#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// An X session manager for tests, built on libSM's manager side: it listens on a local ICE
// socket, takes one client, answers it as a desktop's session manager does, records every
// message the client sends, and sends the client the requests a test asks for. It runs on the
// test's own event loop, so a test waits for it with QTest::qWaitFor.
//
// libICE and libSM keep their handlers and the protocol registration in globals: one peer per
// process at a time.
class SessionManagerPeer : public QObject
{
    Q_OBJECT
public:
    SessionManagerPeer();
    ~SessionManagerPeer() override;

    // Starts listening; an empty text when it does, else what went wrong.
    QString listen();
    // The value of SESSION_MANAGER that leads a client here.
    QString address() const { return m_address; }

    // The client's messages so far, one line each: "RegisterClient",
    // "SaveYourselfDone success" or "SaveYourselfDone failure", "InteractRequest",
    // "InteractDone" or "InteractDone cancel-shutdown", "SaveYourselfRequest",
    // "SaveYourselfPhase2Request", "CloseConnection", and "ConnectionLost" when the
    // connection broke without a goodbye. Properties are kept apart (see property()).
    QStringList received() const { return m_received; }
    // Whether a client is connected now.
    bool connected() const;
    // The values of a property the client set, or an empty list.
    QStringList property(const QString& name) const;

    // The manager's messages. Each is sent only while a client is connected.
    void saveYourself(int saveType, bool shutdown, int interactStyle, bool fast = false);
    void saveComplete();
    void shutdownCancelled();
    void die();

private:
    struct Listeners;
    struct Connection;
    // The functions libICE and libSM call, with the peer as their data.
    struct Callbacks;

    void processMessages();
    void recordProperty(const QString& name, const QStringList& values);

    std::unique_ptr<Listeners> m_listeners;
    std::unique_ptr<Connection> m_connection;
    bool m_closing = false; // the client said goodbye
    QString m_address;
    QStringList m_received;
    QList<std::pair<QString, QStringList>> m_properties;
};
