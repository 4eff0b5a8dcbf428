#pragma once

#include "platform/db/EngineConfiguration.h"
#include "platform/db/EngineLog.h"

#include <QString>
#include <functional>
#include <vector>

class Session;

// The database engine, running inside the process. Starting it raises
// BeforeStart (once per start) and then checks its folders; it opens no file.
// The first session that connects opens the configuration in ConfigPath and
// the log and lock files beside it. Stopping it disconnects every session,
// which closes their databases and queries.
class Engine
{
public:
    using Notify = std::function<void(Engine &sender)>;

    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    bool Active() const { return m_active; }
    // Making it active when it runs does nothing; a failed start leaves it
    // stopped and raises EDatabaseError (or whatever BeforeStart raised).
    void SetActive(bool active);

    QString ConfigPath;
    QString TempTablesPath;
    QString ConfigName = QStringLiteral("EDBConfig");
    QString ConfigExtension = QStringLiteral(".EDBCfg");
    QString LockExtension = QStringLiteral(".EDBLck");
    QString LogExtension = QStringLiteral(".EDBLog");
    QString CatalogName = QStringLiteral("EDBDatabase");
    QString CatalogExtension = QStringLiteral(".EDBCat");
    QString Signature;
    QString EncryptionPassword;
    int LogCategories = EngineLog::Information | EngineLog::Warning | EngineLog::Error;

    Notify BeforeStart;

    // The configuration folder as taken at the last start.
    QString RunningConfigPath() const { return m_configPath; }
    QString ConfigFileName() const;
    QString LockFileName() const;
    QString LogFileName() const;
    QString CatalogFileName() const { return CatalogName + CatalogExtension; }

    // Reads and checks the configuration for a connecting session: present,
    // made with this engine's signature and encryption password. Raises
    // EDatabaseError with a message for the user and logs it.
    EngineConfiguration OpenConfiguration();
    void Log(EngineLog::Category category, const QString &text);

    // Sessions register themselves for the stop; the lock file is held while
    // any is connected.
    void AddSession(Session *session);
    void RemoveSession(Session *session);
    void SessionConnected();
    void SessionDisconnected();

private:
    void start();
    void stop();

    bool m_active = false;
    // The folders as taken at start; changes while running apply at the next.
    QString m_configPath;
    QString m_tempTablesPath;
    EngineLog m_log;
    std::vector<Session *> m_sessions;
    int m_connected = 0;
    int m_lockFd = -1;
};
