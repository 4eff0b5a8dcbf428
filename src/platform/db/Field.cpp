/*
 * Gives the value of one query field: either a value held in m_value, or a BLOB addressed by
 * table, column and rowid in the SQLite connection m_db. Each accessor branches on m_byAddress.
 * Addressed values are measured with sqlite3_blob_open and read or streamed through BlobFile,
 * while held values are converted from the QVariant. raise and SaveToFile turn SQLite errors into
 * EDatabaseError, and use Database's damage message when the error code marks damage.
 */
#include "platform/db/Field.h"

#include "platform/db/BlobFile.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <sqlite3.h>

bool Field::IsNull() const
{
    // A value held by address counts as not null, whatever it contains.
    return !m_byAddress && m_value.isNull();
}

QString Field::AsString() const
{
    if (m_byAddress) {
        // Read whole, as a value read with its row would be, and bounded as
        // that is.
        if (DataSize() > Query::ValueLimit)
            throw EDatabaseError(m_database->DamagedMessage(
                QStringLiteral("the value of field %1 is too long").arg(m_name)));
        return QString::fromUtf8(BlobFile::Read(m_db, m_table, m_column, m_rowid));
    }
    // Byte arrays are decoded as UTF-8 rather than by QVariant's own conversion.
    if (m_value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value.toByteArray());
    return m_value.toString();
}

qint64 Field::AsInteger() const
{
    bool ok = true;
    // A null value reads as 0; otherwise the whole text must parse. For example, "42" gives 42,
    // while "4.2" raises.
    const qint64 value = IsNull() ? 0 : AsString().toLongLong(&ok);
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("The value of field %1 is not an integer.").arg(m_name));
    return value;
}

bool Field::IsBlob() const
{
    return m_byAddress || m_value.typeId() == QMetaType::QByteArray;
}

qint64 Field::DataSize() const
{
    // Held text is measured in UTF-8 bytes, so "é" counts as 2.
    if (!m_byAddress)
        return IsBlob() ? m_value.toByteArray().size() : m_value.toString().toUtf8().size();
    sqlite3_blob *blob = nullptr;
    // The BLOB is opened read-only (flag 0) only to learn its length.
    const int rc = sqlite3_blob_open(m_db, "main", m_table.toUtf8().constData(),
        m_column.toUtf8().constData(), m_rowid, 0, &blob);
    const qint64 size = rc == SQLITE_OK ? sqlite3_blob_bytes(blob) : 0;
    sqlite3_blob_close(blob);
    // The error is raised only after the handle has been closed, so no handle is left open.
    if (rc != SQLITE_OK)
        raise(QStringLiteral("The value of field %1 cannot be read").arg(m_name));
    return size;
}

void Field::raise(const QString &what) const
{
    const QString reason = QString::fromUtf8(sqlite3_errmsg(m_db));
    // Without a Database pointer, damage codes fall through to the plain message.
    if (m_database && Database::IsDamage(sqlite3_extended_errcode(m_db)))
        throw EDatabaseError(m_database->DamagedMessage(reason));
    throw EDatabaseError(what + QStringLiteral(": ") + reason + QLatin1Char('.'));
}

LockedFile Field::SaveToFile(const QString &fileName) const
{
    // Held values are written from memory: bytes as they are, text as UTF-8.
    if (!m_byAddress) {
        const QByteArray bytes = m_value.typeId() == QMetaType::QByteArray
            ? m_value.toByteArray()
            : m_value.toString().toUtf8();
        return BlobFile::SaveBytes(bytes, fileName);
    }
    try {
        return BlobFile::Save(m_db, m_table, m_column, m_rowid, fileName);
    } catch (const EDatabaseError &e) {
        // The file is gone already; a damaged database says so.
        if (m_database && Database::IsDamage(sqlite3_extended_errcode(m_db)))
            throw EDatabaseError(
                m_database->DamagedMessage(QString::fromUtf8(sqlite3_errmsg(m_db))));
        // Errors that are not damage reach the caller unchanged.
        throw;
    }
}
