/*
 * Keeps a session's connected state on an engine: connecting logs in against a configuration the
 * engine opens, and disconnecting closes the session's databases and tells the engine. The session
 * joins the engine's list when built and leaves it when destroyed. The databases closed are those
 * recorded by AddDatabase and not yet removed. DatabaseFileName resolves catalog entries through
 * the configuration kept from the last successful login.
 */
#include "platform/db/Session.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"

#include <QDir>

Session::Session(Engine &engine)
    : m_engine(engine)
{
    m_engine.AddSession(this);
}

Session::~Session()
{
    // Disconnecting closes the session's databases and tells the engine, all before the session
    // leaves the engine's list.
    disconnect();
    m_engine.RemoveSession(this);
}

void Session::SetConnected(bool connected)
{
    // Asking for the current state does nothing, so BeforeConnect is not raised again on a
    // connected session.
    if (connected == m_connected)
        return;
    if (connected)
        connect();
    else
        disconnect();
}

void Session::connect()
{
    if (BeforeConnect)
        BeforeConnect(*this);
    // The configuration is kept only after the login is accepted; on refusal m_config and
    // m_connected stay as they were.
    EngineConfiguration config = m_engine.OpenConfiguration();
    if (!config.CheckLogin(LoginUser, LoginPassword)) {
        // Says which user, never which password.
        const QString message
            = QStringLiteral("Login of user \"%1\" refused: the user name or password is not "
                             "correct.")
                  .arg(LoginUser);
        m_engine.Log(EngineLog::Error, QStringLiteral("Session %1: %2").arg(SessionName, message));
        throw EDatabaseError(message);
    }
    m_config = std::move(config);
    m_connected = true;
    m_engine.SessionConnected();
    m_engine.Log(EngineLog::Information,
        QStringLiteral("Session %1 connected as %2.").arg(SessionName, LoginUser));
}

void Session::disconnect()
{
    if (!m_connected)
        return;
    // Works on a copy, so the loop stays valid even if m_databases changes while a database
    // closes.
    const std::vector<Database *> databases = m_databases;
    for (Database *database : databases)
        database->Close();
    m_connected = false;
    m_engine.Log(
        EngineLog::Information, QStringLiteral("Session %1 disconnected.").arg(SessionName));
    m_engine.SessionDisconnected();
}

QString Session::DatabaseFileName(const QString &databaseName) const
{
    const QString folder = m_config.DatabaseFolder(databaseName);
    if (folder.isEmpty()) {
        throw EDatabaseError(
            QStringLiteral("The database \"%1\" is not in the engine configuration.")
                .arg(databaseName));
    }
    // The catalog names a folder inside the configuration folder, nothing else.
    const QString clean = QDir::cleanPath(folder);
    // Example: "data/../../x" cleans to "../x" and is refused, while "a/b" gives the running
    // configuration path + "/a/b/" + the catalog file name.
    if (QDir::isAbsolutePath(clean) || clean == QLatin1String("..")
        || clean.startsWith(QLatin1String("../"))) {
        throw EDatabaseError(
            QStringLiteral("The database \"%1\" has a folder outside the configuration folder.")
                .arg(databaseName));
    }
    return m_engine.RunningConfigPath() + QLatin1Char('/') + clean + QLatin1Char('/')
        + m_engine.CatalogFileName();
}

void Session::AddDatabase(Database *database)
{
    m_databases.push_back(database);
}

void Session::RemoveDatabase(Database *database)
{
    // Removes every copy of the pointer, so a database added twice is gone after one call.
    std::erase(m_databases, database);
}
