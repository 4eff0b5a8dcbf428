/*
 * Opens one read-only SQLite database of a session on first need, and before handing it out checks
 * that its catalog carries this engine's signature and an encryption check that matches the
 * engine's password. Each Database registers with its Session for its whole life and keeps the
 * Query objects attached to it, so that Close can close them before the connection goes. Failures
 * are logged through the session's engine and raised as EDatabaseError; Handle is the entry point
 * that opens lazily.
 */
#include "platform/db/Database.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/files/AccessDenied.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <sqlite3.h>

#include <cerrno>

Database::Database(Session &session)
    : m_session(session)
{
    // Registered for the object's whole life; the destructor closes first, then unregisters.
    m_session.AddDatabase(this);
}

Database::~Database()
{
    Close();
    m_session.RemoveDatabase(this);
}

void Database::Open()
{
    // Already open: repeated calls cost nothing, which Handle relies on.
    if (m_handle)
        return;
    if (!m_session.Connected())
        m_session.SetConnected(true);
    Engine &engine = m_session.SessionEngine();
    const QString fileName = m_session.DatabaseFileName(DatabaseName);
    m_fileName = fileName;
    // The file is examined before SQLite sees it, so a missing, non-regular or unreadable path
    // gets its own message instead of SQLite's.
    const RegularFile::Status status = RegularFile::Examine(fileName);
    if (status.kind != RegularFile::Kind::Regular) {
        QString message = status.kind == RegularFile::Kind::Missing
            ? QStringLiteral("The database \"%1\" cannot be opened: \"%2\" does not exist.")
                  .arg(DatabaseName, fileName)
            : QStringLiteral("The database \"%1\" cannot be opened: \"%2\" %3.")
                  .arg(DatabaseName, fileName,
                      status.kind == RegularFile::Kind::Unknown ? QStringLiteral("cannot be read: ")
                              + RegularFile::Problem(fileName, status)
                                                                : RegularFile::KindText(fileName));
        AccessDenied::AppendTo(message, status.error, fileName);
        engine.Log(EngineLog::Error, message);
        throw EDatabaseError(message);
    }
    sqlite3 *handle = nullptr;
    // Read-only: opening neither creates the file nor changes it.
    const int rc = sqlite3_open_v2(
        QFile::encodeName(fileName).constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QStringLiteral("The database \"%1\" cannot be opened: %2.")
                                    .arg(DatabaseName, QString::fromUtf8(sqlite3_errmsg(handle)));
        sqlite3_close(handle);
        engine.Log(EngineLog::Error, message);
        throw EDatabaseError(message);
    }
    // Stored before the check because checkCatalog reads through m_handle; on failure it is closed
    // and cleared again, so Connected() stays false.
    m_handle = handle;
    try {
        checkCatalog(fileName);
    } catch (const EDatabaseError &e) {
        sqlite3_close(m_handle);
        m_handle = nullptr;
        engine.Log(EngineLog::Error, e.message());
        throw;
    }
    engine.Log(EngineLog::Information, QStringLiteral("Database %1 opened.").arg(DatabaseName));
}

void Database::checkCatalog(const QString &fileName)
{
    Engine &engine = m_session.SessionEngine();
    QString signature;
    QByteArray check;
    sqlite3_stmt *stmt = nullptr;
    // A file that SQLite cannot read as a database, or a database without
    // the engine's catalog, is damaged; a sound one of another engine
    // carries another signature.
    int rc = sqlite3_prepare_v2(m_handle, "SELECT Name, Value FROM EDBCatalog", -1, &stmt, nullptr);
    // rc is set back to SQLITE_OK after each row so the loop goes on; it ends with SQLITE_DONE
    // after the last row, or with the prepare or step error, for example when the table is
    // missing.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QByteArray name(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        const QByteArray value(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        if (name == "Signature")
            signature = QString::fromUtf8(value);
        else if (name == "EncryptionCheck")
            check = QByteArray::fromHex(value);
        rc = SQLITE_OK;
    }
    // Taken before finalize, which may replace the connection's message.
    const QString reason = QString::fromUtf8(sqlite3_errmsg(m_handle));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw EDatabaseError(DamagedMessage(reason));
    if (signature != engine.Signature) {
        throw EDatabaseError(QStringLiteral("The database file \"%1\" was not made by this engine "
                                            "(another signature).")
                                 .arg(fileName));
    }
    // The stored check is compared with one recomputed from the engine's password and the file's
    // own signature.
    if (!PasswordHash::Equal(
            check, EngineConfiguration::EncryptionCheckFor(engine.EncryptionPassword, signature))) {
        throw EDatabaseError(
            QStringLiteral("The database file \"%1\" was made with another encryption password.")
                .arg(fileName));
    }
}

bool Database::IsDamage(int resultCode)
{
    // Extended codes keep the primary code in the low byte; SQLITE_CORRUPT_VTAB (267) masks to 11,
    // SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString Database::DamagedMessage(const QString &reason) const
{
    return QStringLiteral("The content database \"%1\" is damaged: %2.").arg(m_fileName, reason);
}

void Database::Close()
{
    if (!m_handle)
        return;
    // Iterates over a copy, so RemoveQuery calls made while the queries close do not disturb the
    // loop.
    const std::vector<Query *> queries = m_queries;
    for (Query *query : queries)
        query->Close();
    sqlite3_close(m_handle);
    m_handle = nullptr;
}

sqlite3 *Database::Handle()
{
    // Opens on first use, so a failed open surfaces here as EDatabaseError.
    Open();
    return m_handle;
}

void Database::AddQuery(Query *query)
{
    m_queries.push_back(query);
}

void Database::RemoveQuery(Query *query)
{
    // Removes every occurrence, so a query added twice goes at once.
    std::erase(m_queries, query);
}
