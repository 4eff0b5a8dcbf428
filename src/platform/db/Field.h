#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;

// One column of a query's current row. Plain values are held; a BLOB column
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
    // Creates the file and writes the value's bytes to it (an empty file for
    // a null value); a failure removes the partial file.
    void SaveToFile(const QString &fileName) const;

private:
    friend class Query;

    QString m_name;
    QVariant m_value;
    // Set for a BLOB column read by address.
    bool m_byAddress = false;
    bool m_null = false;
    sqlite3 *m_db = nullptr;
    QString m_table;
    QString m_column;
    qint64 m_rowid = 0;
};
