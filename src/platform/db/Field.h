#pragma once

#include "platform/files/LockedFile.h"

#include <QString>
#include <QVariant>

class Database;
struct sqlite3;

// One column of a query's current row. Plain values are held; a BLOB value
// of a table is held only as its address (table, column, rowid), so saving it
// to a file streams it without loading it whole.
class Field
{
public:
    Field() = default;

    QString FieldName() const { return m_name; }
    bool IsNull() const;
    QString AsString() const;
    qint64 AsInteger() const;
    // Whether the value is a BLOB, and its length in bytes (0 for null).
    bool IsBlob() const;
    qint64 DataSize() const;
    // Creates the file (new, owner-only, held: LockedFile::Create) and writes
    // the value's bytes to it (an empty file for a null value); returns it
    // still held. A failure removes the partial file; a damaged database is
    // reported as such.
    LockedFile SaveToFile(const QString &fileName) const;

private:
    friend class Query;

    [[noreturn]] void raise(const QString &what) const;

    QString m_name;
    QVariant m_value;
    // Set for a BLOB value read by address.
    bool m_byAddress = false;
    sqlite3 *m_db = nullptr;
    const Database *m_database = nullptr;
    QString m_table;
    QString m_column;
    qint64 m_rowid = 0;
};
