/*
 * Starts and stops the in-process engine and serves the sessions that connect through it. start
 * runs BeforeStart, checks both folder settings and the signature, then copies the folders into
 * m_configPath and m_tempTablesPath and points the log beside the configuration. stop disconnects
 * each registered session, working from a copy of the list. OpenConfiguration works only while
 * active: it reads the configuration file, checks the temporary folder, the signature and the
 * encryption check, and logs any EDatabaseError before rethrowing it. SessionConnected and
 * SessionDisconnected keep a count, so the first connect opens and share-locks the lock file and
 * the last disconnect closes it.
 */
#include "platform/db/Engine.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/Session.h"
#include "platform/files/AccessDenied.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder that is missing is not the engine's failure: starting opens no
// file, and the session that needs the folder reports it. Something that is
// there but is no folder is a broken setting.
void checkFolderSetting(const QString &path, const QString &role)
{
    // An empty path would turn every derived name into a root path, such as "/EDBConfig.EDBCfg",
    // so it is refused outright.
    if (path.isEmpty())
        throw EDatabaseError(
            QStringLiteral("The database engine cannot start: no %1 is set.").arg(role));
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        throw EDatabaseError(
            QStringLiteral("The database engine cannot start: the %1 \"%2\" is not a folder.")
                .arg(role, path));
    }
}

// The chapter files are written to the temporary-tables folder, so a session
// needs it present and writable.
void requireTempFolder(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        throw EDatabaseError(
            QStringLiteral("The temporary folder \"%1\" does not exist; the content is not "
                           "installed completely.")
                .arg(path));
    }
    if (!info.isDir()) {
        throw EDatabaseError(
            QStringLiteral("The temporary folder \"%1\" is not a folder.").arg(path));
    }
    // W_OK together with X_OK is what creating files inside a folder needs, so both are asked for.
    if (::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0) {
        // errno is saved before strerror and the QString calls can change it.
        const int error = errno;
        QString message = QStringLiteral("The temporary folder \"%1\" cannot be written: %2.")
                              .arg(path, QString::fromLocal8Bit(std::strerror(error)));
        AccessDenied::AppendTo(message, error, path);
        throw EDatabaseError(message);
    }
}

} // namespace

Engine::Engine() = default;

Engine::~Engine()
{
    // stop returns at once when the engine is not active, so destroying an engine that was never
    // started does nothing.
    stop();
}

void Engine::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (active)
        start();
    else
        stop();
}

void Engine::start()
{
    // BeforeStart runs before any check, so a handler can still fill ConfigPath, TempTablesPath or
    // Signature. Anything it throws propagates with m_active still false.
    if (BeforeStart)
        BeforeStart(*this);
    checkFolderSetting(ConfigPath, QStringLiteral("configuration folder"));
    checkFolderSetting(TempTablesPath, QStringLiteral("temporary-tables folder"));
    if (Signature.isEmpty())
        throw EDatabaseError(
            QStringLiteral("The database engine cannot start: no signature is set."));
    // The copies are taken only after every check has passed, so a failed start keeps the folders
    // of the previous start.
    m_configPath = ConfigPath;
    m_tempTablesPath = TempTablesPath;
    // m_active is still false here, so LogFileName uses ConfigPath, which equals the m_configPath
    // just copied.
    m_log.SetFileName(LogFileName());
    m_log.SetCategories(LogCategories);
    // This is set last, so any throw above leaves the engine stopped, as SetActive promises.
    m_active = true;
}

void Engine::stop()
{
    if (!m_active)
        return;
    // A session removes itself from nothing here; copy in case a handler
    // disconnects another one.
    const std::vector<Session *> sessions = m_sessions;
    for (Session *session : sessions)
        session->SetConnected(false);
    m_active = false;
}

QString Engine::ConfigFileName() const
{
    // The name is built from the folder taken at start. For example, "/srv/cfg" with the default
    // name and extension gives "/srv/cfg/EDBConfig.EDBCfg".
    return m_configPath + QLatin1Char('/') + ConfigName + ConfigExtension;
}

QString Engine::LockFileName() const
{
    return m_configPath + QLatin1Char('/') + ConfigName + LockExtension;
}

QString Engine::LogFileName() const
{
    // Before the first start m_configPath is empty, so the configured ConfigPath is used instead.
    return (m_active ? m_configPath : ConfigPath) + QLatin1Char('/') + ConfigName + LogExtension;
}

EngineConfiguration Engine::OpenConfiguration()
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("The database engine is not started."));
    const QString fileName = ConfigFileName();
    try {
        EngineConfiguration config = EngineConfiguration::Read(fileName);
        // The folder is checked only after the file was read, so a missing configuration is
        // reported before a missing temporary folder.
        requireTempFolder(m_tempTablesPath);
        if (config.Signature != Signature) {
            throw EDatabaseError(
                QStringLiteral("The engine configuration \"%1\" was made by an engine with another "
                               "signature and cannot be opened.")
                    .arg(fileName));
        }
        // The stored check is compared in constant time with one recomputed from this engine's
        // password and signature. A difference in size also fails the comparison.
        if (!PasswordHash::Equal(config.EncryptionCheck,
                EngineConfiguration::EncryptionCheckFor(EncryptionPassword, Signature))) {
            throw EDatabaseError(
                QStringLiteral("The engine configuration \"%1\" was made with another encryption "
                               "password and cannot be opened.")
                    .arg(fileName));
        }
        return config;
    } catch (const EDatabaseError &e) {
        Log(EngineLog::Error, e.message());
        throw;
    }
}

void Engine::Log(EngineLog::Category category, const QString &text)
{
    m_log.Write(category, text);
}

void Engine::AddSession(Session *session)
{
    m_sessions.push_back(session);
}

void Engine::RemoveSession(Session *session)
{
    std::erase(m_sessions, session);
}

void Engine::SessionConnected()
{
    // The post-increment means only the step from 0 to 1 goes on. For example, a second session
    // finds 1, leaves the count at 2 and returns.
    if (m_connected++ > 0)
        return;
    // A shared lock tells a maintenance tool that the configuration is in
    // use; a folder the user cannot write simply goes without it.
    const QByteArray path = QFile::encodeName(LockFileName());
    // Not blocking: something other than a file at its place is left alone.
    m_lockFd = ::open(path.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    // A descriptor that cannot be stat'ed or is not a regular file is dropped, so no lock is taken
    // on a FIFO or a device.
    if (struct stat info {};
        m_lockFd >= 0 && (::fstat(m_lockFd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    // A refused shared lock only logs a warning: the descriptor stays open and the connection goes
    // on.
    if (m_lockFd >= 0 && ::flock(m_lockFd, LOCK_SH | LOCK_NB) != 0)
        Log(EngineLog::Warning, QStringLiteral("The configuration is locked by another program."));
    Log(EngineLog::Information, QStringLiteral("Configuration %1 opened.").arg(ConfigFileName()));
}

void Engine::SessionDisconnected()
{
    // The zero guard keeps an extra disconnect from driving the count below zero. Only the step
    // from 1 to 0 goes on.
    if (m_connected == 0 || --m_connected > 0)
        return;
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        // Closing the descriptor releases its shared lock.
        m_lockFd = -1;
    }
    Log(EngineLog::Information, QStringLiteral("Configuration %1 closed.").arg(ConfigFileName()));
}
