#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/Session.h"

#include <QRegularExpression>
#include <sqlite3.h>

Query::Query(Database &database)
    : m_database(database)
{
    m_database.AddQuery(this);
}

Query::~Query()
{
    Close();
    m_database.RemoveQuery(this);
}

Param &Query::ParamByName(const QString &name)
{
    for (Param &param : m_params) {
        if (param.Name().compare(name, Qt::CaseInsensitive) == 0)
            return param;
    }
    return m_params.emplace_back(name);
}

void Query::fail(const QString &what)
{
    sqlite3 *db = m_database.Handle();
    const QString reason = QString::fromUtf8(sqlite3_errmsg(db));
    // The program's queries are fixed texts on a read-only database: a file
    // SQLite finds damaged, or one whose tables lack what the text names,
    // is damaged content rather than a fault of the query.
    // So is a value too long to be read with its row (ValueLimit).
    const int code = sqlite3_extended_errcode(db);
    const bool damaged = Database::IsDamage(code) || (code & 0xff) == SQLITE_TOOBIG
        || reason.startsWith(QLatin1String("no such table"))
        || reason.startsWith(QLatin1String("no such column"));
    if (damaged)
        failDamaged(reason);
    report(what + QStringLiteral(": ") + reason + QLatin1Char('.'));
}

void Query::failDamaged(const QString &reason)
{
    report(m_database.DamagedMessage(reason));
}

void Query::report(const QString &message)
{
    Close();
    m_database.DatabaseSession().SessionEngine().Log(EngineLog::Error, message);
    throw EDatabaseError(message);
}

void Query::prepare(const QByteArray &text, sqlite3_stmt **stmt)
{
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(m_database.Handle(), text.constData(), int(text.size()), stmt, &tail)
        != SQLITE_OK) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        fail(QStringLiteral("The query cannot be prepared"));
    }
    if (!*stmt || !QByteArray(tail).trimmed().isEmpty()) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
        Close();
        throw EDatabaseError(QStringLiteral("A query must hold exactly one statement."));
    }
}

void Query::bindParams(sqlite3_stmt *stmt)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char *raw = sqlite3_bind_parameter_name(stmt, i);
        const QString name = raw ? QString::fromUtf8(raw + 1) : QString();
        const Param *found = nullptr;
        for (const Param &param : m_params) {
            if (param.HasValue() && param.Name().compare(name, Qt::CaseInsensitive) == 0)
                found = &param;
        }
        if (!found) {
            Close();
            throw EDatabaseError(
                QStringLiteral("The query parameter \"%1\" has no value.").arg(name));
        }
        sqlite3_bind_int64(stmt, i, found->AsInteger());
    }
}

QString Query::addressedText(sqlite3_stmt *described, std::vector<Column> &columns) const
{
    // Only "SELECT a,b,... FROM Table rest" with every item a plain column of
    // Table (qualified or not) can be rewritten safely; the rest of the text
    // is kept as written.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*SELECT\\s+(.+?)\\s+FROM\\s+([A-Za-z_][A-Za-z0-9_]*)(\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression item(
        QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*)$"));

    const QRegularExpressionMatch match = shape.match(SQL.join(QLatin1Char('\n')));
    if (!match.hasMatch())
        return QString();
    const QString table = match.captured(2);
    const QStringList items = match.captured(1).split(QLatin1Char(','));
    if (items.size() != int(columns.size()) || !hasRowIds(table))
        return QString();

    QStringList selected { QStringLiteral("_rowid_") };
    for (int i = 0; i < items.size(); ++i) {
        const QString text = items[i].trimmed();
        const QRegularExpressionMatch plain = item.match(text);
        const char *origin = sqlite3_column_origin_name(described, i);
        const char *from = sqlite3_column_table_name(described, i);
        if (!plain.hasMatch() || !origin || !from
            || plain.captured(1).compare(QString::fromUtf8(origin), Qt::CaseInsensitive) != 0
            || table.compare(QString::fromUtf8(from), Qt::CaseInsensitive) != 0) {
            return QString();
        }
        Column &column = columns[size_t(i)];
        column.addressed = true;
        column.typeIndex = int(selected.size());
        column.index = column.typeIndex + 1;
        column.table = QString::fromUtf8(from);
        column.origin = QString::fromUtf8(origin);
        // typeof() reads the record header only, never the value itself; the
        // value follows only when it is no BLOB.
        selected << QStringLiteral("typeof(%1)").arg(text)
                 << QStringLiteral("CASE typeof(%1) WHEN 'blob' THEN NULL ELSE %1 END").arg(text);
    }
    return QStringLiteral("SELECT ") + selected.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
        + table + match.captured(3);
}

bool Query::hasRowIds(const QString &table) const
{
    // "_rowid_" is the row id of an ordinary table (or its INTEGER PRIMARY KEY)
    // and nothing at all in a view or a table without row ids, unless a
    // column of that name hides it.
    int primaryKey = 0;
    return sqlite3_table_column_metadata(m_database.Handle(), "main", table.toUtf8().constData(),
               "_rowid_", nullptr, nullptr, nullptr, &primaryKey, nullptr)
        == SQLITE_OK
        && primaryKey != 0;
}

void Query::Open()
{
    if (Active())
        return;
    m_database.Open();
    sqlite3_limit(m_database.Handle(), SQLITE_LIMIT_LENGTH, ValueLimit);

    sqlite3_stmt *described = nullptr;
    prepare(SQL.join(QLatin1Char('\n')).toUtf8(), &described);
    const int count = sqlite3_column_count(described);
    std::vector<Column> columns(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        columns[size_t(i)].name = QString::fromUtf8(sqlite3_column_name(described, i));
        columns[size_t(i)].index = i;
    }

    const QByteArray twin = addressedText(described, columns).toUtf8();
    sqlite3_stmt *running = nullptr;
    // A table without rowid cannot be addressed: its twin fails to prepare
    // and the statement runs as written.
    if (!twin.isEmpty()
        && sqlite3_prepare_v2(
               m_database.Handle(), twin.constData(), int(twin.size()), &running, nullptr)
            == SQLITE_OK) {
        sqlite3_finalize(described);
        m_stmt = running;
        m_addressed = true;
    } else {
        sqlite3_finalize(running);
        // A row of a table without row ids is found by comparing whole rows,
        // which SQLite reads into memory, values and all, before any column
        // is looked at: such a table is refused before it is read.
        for (int i = 0; i < count; ++i) {
            const char *from = sqlite3_column_table_name(described, i);
            const QString table = from ? QString::fromUtf8(from) : QString();
            if (!table.isEmpty() && !hasRowIds(table)) {
                sqlite3_finalize(described);
                failDamaged(
                    QStringLiteral("the rows of table %1 cannot be read in parts").arg(table));
            }
        }
        for (Column &column : columns) {
            column.addressed = false;
            column.index = int(&column - columns.data());
        }
        m_stmt = described;
        m_addressed = false;
    }
    bindParams(m_stmt);
    m_columns = std::move(columns);
    m_fields.assign(m_columns.size(), Field());
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_fields[i].m_name = m_columns[i].name;
    fetchRow();
}

void Query::fetchRow()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE) {
        m_eof = true;
        return;
    }
    if (rc != SQLITE_ROW)
        fail(QStringLiteral("The query cannot be run"));
    m_eof = false;
    const qint64 rowid = m_addressed ? sqlite3_column_int64(m_stmt, 0) : 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column &column = m_columns[i];
        Field &field = m_fields[i];
        field.m_value = QVariant();
        field.m_byAddress = column.addressed
            && qstrcmp(
                   reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column.typeIndex)),
                   "blob")
                == 0;
        if (field.m_byAddress) {
            field.m_db = m_database.Handle();
            field.m_database = &m_database;
            field.m_table = column.table;
            field.m_column = column.origin;
            field.m_rowid = rowid;
            continue;
        }
        switch (sqlite3_column_type(m_stmt, column.index)) {
        case SQLITE_INTEGER:
            field.m_value = qint64(sqlite3_column_int64(m_stmt, column.index));
            break;
        case SQLITE_FLOAT:
            field.m_value = sqlite3_column_double(m_stmt, column.index);
            break;
        case SQLITE_TEXT:
            field.m_value = QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column.index)),
                sqlite3_column_bytes(m_stmt, column.index));
            break;
        case SQLITE_BLOB:
            field.m_value
                = QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column.index)),
                    sqlite3_column_bytes(m_stmt, column.index));
            break;
        default:
            break;
        }
    }
}

void Query::Next()
{
    if (!Active() || m_eof)
        return;
    fetchRow();
}

void Query::Close()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_columns.clear();
    m_fields.clear();
    m_eof = true;
}

Field &Query::FieldByName(const QString &name)
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("The query is not open."));
    if (m_eof)
        throw EDatabaseError(QStringLiteral("The query has no current row."));
    for (Field &field : m_fields) {
        if (field.FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    throw EDatabaseError(QStringLiteral("The query has no field \"%1\".").arg(name));
}
