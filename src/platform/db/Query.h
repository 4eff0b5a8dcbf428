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
// A BLOB value of a table is not fetched with the row: for a single-table
// SELECT of plain column names on a table with row ids the query runs a twin
// statement that selects the rowid, and for each column its type and, unless
// it is a BLOB, its value; the field streams a BLOB from there when asked,
// whatever type the column is declared with. Any other statement (a view, a
// table without row ids, an expression) runs as written, except that a
// table whose rows cannot be addressed is refused as damaged content. A
// value read with its row is never longer than ValueLimit: a longer one
// fails the query as damaged content too. No shape of a table brings a whole
// video into memory.
class Query
{
public:
    // The longest text or BLOB value read with its row, in bytes.
    static constexpr int ValueLimit = 1 << 20;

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
        // Index of the value in the running statement.
        int index = 0;
        // In the twin: the index of the value's type, and the table column
        // a BLOB is streamed from.
        bool addressed = false;
        int typeIndex = 0;
        QString table;
        QString origin;
    };

    void prepare(const QByteArray &text, sqlite3_stmt **stmt);
    void bindParams(sqlite3_stmt *stmt);
    QString addressedText(sqlite3_stmt *described, std::vector<Column> &columns) const;
    bool hasRowIds(const QString &table) const;
    void fetchRow();
    [[noreturn]] void fail(const QString &what);
    [[noreturn]] void failDamaged(const QString &reason);
    [[noreturn]] void report(const QString &message);

    Database &m_database;
    std::vector<Param> m_params;
    sqlite3_stmt *m_stmt = nullptr;
    std::vector<Column> m_columns;
    std::vector<Field> m_fields;
    bool m_eof = true;
    // The running statement is the twin: its first column is the rowid.
    bool m_addressed = false;
};
