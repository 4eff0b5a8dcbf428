#pragma once

#include "platform/db/EngineConfiguration.h"

#include <QString>
#include <functional>
#include <vector>

class Database;
class Engine;

// A local session on the engine. Connecting opens the engine's configuration
// and logs in; the configuration read then tells the session's databases
// where their files are. Disconnecting closes every database of the session.
class Session
{
public:
    using Notify = std::function<void(Session &sender)>;

    explicit Session(Engine &engine);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Engine &SessionEngine() const { return m_engine; }

    QString SessionName;
    QString LoginUser;
    QString LoginPassword;

    // Raised at every connect, before the configuration is opened: the place
    // to supply the passwords.
    Notify BeforeConnect;

    bool Connected() const { return m_connected; }
    // Connecting raises EDatabaseError when the configuration cannot be opened
    // or the login is refused, and leaves the session disconnected.
    void SetConnected(bool connected);

    // The database file of a catalog entry, as the configuration says.
    QString DatabaseFileName(const QString &databaseName) const;

    void AddDatabase(Database *database);
    void RemoveDatabase(Database *database);

private:
    void connect();
    void disconnect();

    Engine &m_engine;
    bool m_connected = false;
    EngineConfiguration m_config;
    std::vector<Database *> m_databases;
};
