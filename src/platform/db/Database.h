#pragma once

#include <QString>
#include <vector>

class Query;
class Session;
struct sqlite3;

// One database of the engine's catalog, opened read-only when a query first
// needs it. Opening connects the session when it is not connected, so a
// failed connection at start-up is tried again (and reported again) here.
class Database
{
public:
    explicit Database(Session &session);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString DatabaseName;

    bool Connected() const { return m_handle != nullptr; }
    void Open();
    // Closes every query on it first.
    void Close();

    // The open connection; opens the database when needed.
    sqlite3 *Handle();
    Session &DatabaseSession() const { return m_session; }
    // The file of the open database (empty before the first open).
    QString FileName() const { return m_fileName; }

    // Whether an SQLite result code says the file itself is damaged.
    static bool IsDamage(int resultCode);
    // The message for a damaged database file, with SQLite's own reason.
    QString DamagedMessage(const QString &reason) const;

    void AddQuery(Query *query);
    void RemoveQuery(Query *query);

private:
    void checkCatalog(const QString &fileName);

    Session &m_session;
    sqlite3 *m_handle = nullptr;
    QString m_fileName;
    std::vector<Query *> m_queries;
};
