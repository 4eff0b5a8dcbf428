#pragma once

#include "platform/db/Field.h"
#include "platform/db/Param.h"

#include <QStringList>
#include <vector>

class Database;
struct sqlite3_stmt;

// A read-only SQL query on one database: text as lines, named integer
// parameters bound (never pasted), the current row's fields by name.
//
// A result column that is a table's BLOB column is not fetched with the row:
// for a single-table SELECT of plain column names the query runs a twin
// statement that selects the rowid and the BLOB's type in its place, and the
// field streams the value from there when asked. Any other statement runs as
// written, its BLOB values held in memory.
class Query
{
public:
    explicit Query(Database &database);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    QStringList SQL;
    // Accepted for the callers' sake: the result is always read live.
    bool RequestSensitive = false;

    // Creates the parameter at its first mention; names match without case.
    Param &ParamByName(const QString &name);

    // Opens the database (and connects its session) when needed, runs the
    // statement and moves to the first row. Opening an open query does nothing.
    void Open();
    void Close();
    bool Active() const { return m_stmt != nullptr; }
    bool Eof() const { return m_eof; }
    void Next();

    Field &FieldByName(const QString &name);

private:
    struct Column
    {
        QString name;
        // Index of the value in the running statement; for a BLOB read by
        // address, the index of its type and the table it lives in.
        int index = 0;
        bool byAddress = false;
        QString table;
        QString origin;
    };

    void prepare(const QByteArray &text, sqlite3_stmt **stmt);
    void bindParams(sqlite3_stmt *stmt);
    QString addressedText(sqlite3_stmt *described, std::vector<Column> &columns) const;
    void fetchRow();
    [[noreturn]] void fail(const QString &what);

    Database &m_database;
    std::vector<Param> m_params;
    sqlite3_stmt *m_stmt = nullptr;
    std::vector<Column> m_columns;
    std::vector<Field> m_fields;
    bool m_eof = true;
    // The running statement is the twin: its first column is the rowid.
    bool m_addressed = false;
};
