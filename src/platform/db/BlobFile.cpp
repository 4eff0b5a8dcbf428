#include "platform/db/BlobFile.h"

#include "platform/db/DatabaseError.h"

#include <QFile>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

struct BlobCloser
{
    void operator()(sqlite3_blob *blob) const { sqlite3_blob_close(blob); }
};
using BlobHandle = std::unique_ptr<sqlite3_blob, BlobCloser>;

QString sqliteMessage(sqlite3 *db, int rc)
{
    if (rc == SQLITE_ABORT)
        return QStringLiteral("the value changed while it was being read");
    const char *text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return QString::fromUtf8(text ? text : sqlite3_errstr(rc));
}

BlobHandle openBlob(
    sqlite3 *db, const QString &table, const QString &column, qint64 rowid, bool write)
{
    sqlite3_blob *blob = nullptr;
    const int rc = sqlite3_blob_open(db, "main", table.toUtf8().constData(),
        column.toUtf8().constData(), rowid, write ? 1 : 0, &blob);
    if (rc != SQLITE_OK) {
        sqlite3_blob_close(blob);
        throw EDatabaseError(QStringLiteral("The BLOB value of %1.%2 cannot be opened: %3.")
                                 .arg(table, column, sqliteMessage(db, rc)));
    }
    return BlobHandle(blob);
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

void BlobFile::Save(
    sqlite3 *db, const QString &table, const QString &column, qint64 rowid, const QString &fileName)
{
    BlobHandle blob = openBlob(db, table, column, rowid, false);
    const int size = sqlite3_blob_bytes(blob.get());

    const QByteArray path = QFile::encodeName(fileName);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, systemMessage(errno)));
    }
    auto fail = [&](const QString &message, bool fileSide) {
        ::close(fd);
        ::unlink(path.constData());
        if (fileSide)
            throw EFileError(message);
        throw EDatabaseError(message);
    };

    // Reserving the whole size at once spares the file system a block
    // allocation per write; where it is not supported the writes allocate.
    if (size > 0)
        (void)::posix_fallocate(fd, 0, size);

    std::unique_ptr<char[]> buffer(new char[size_t(qBound(1, size, ChunkSize))]);
    for (int offset = 0; offset < size;) {
        // The last read is shortened to what is left: reading past the end
        // of a BLOB is an error, not a short read.
        const int length = qMin(ChunkSize, size - offset);
        const int rc = sqlite3_blob_read(blob.get(), buffer.get(), length, offset);
        if (rc != SQLITE_OK) {
            fail(QStringLiteral("The BLOB value of %1.%2 cannot be read: %3.")
                     .arg(table, column, sqliteMessage(db, rc)),
                false);
        }
        for (int done = 0; done < length;) {
            const ssize_t n = ::write(fd, buffer.get() + done, size_t(length - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fail(QStringLiteral("Cannot write file \"%1\". %2")
                         .arg(fileName, systemMessage(n < 0 ? errno : ENOSPC)),
                    true);
            }
            done += int(n);
        }
        offset += length;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        throw EFileError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, systemMessage(error)));
    }
}

void BlobFile::Load(
    sqlite3 *db, const QString &table, const QString &column, qint64 rowid, const QString &fileName)
{
    BlobHandle blob = openBlob(db, table, column, rowid, true);
    const int size = sqlite3_blob_bytes(blob.get());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    }
    if (file.size() != size)
        throw EFileError(
            QStringLiteral("The file \"%1\" changed while it was read.").arg(fileName));
    std::unique_ptr<char[]> buffer(new char[size_t(qBound(1, size, ChunkSize))]);
    for (int offset = 0; offset < size;) {
        const int length = qMin(ChunkSize, size - offset);
        if (file.read(buffer.get(), length) != length) {
            throw EFileError(
                QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
        }
        const int rc = sqlite3_blob_write(blob.get(), buffer.get(), length, offset);
        if (rc != SQLITE_OK) {
            throw EDatabaseError(QStringLiteral("The BLOB value of %1.%2 cannot be written: %3.")
                                     .arg(table, column, sqliteMessage(db, rc)));
        }
        offset += length;
    }
}

QByteArray BlobFile::Read(sqlite3 *db, const QString &table, const QString &column, qint64 rowid)
{
    BlobHandle blob = openBlob(db, table, column, rowid, false);
    QByteArray bytes(sqlite3_blob_bytes(blob.get()), Qt::Uninitialized);
    const int rc = sqlite3_blob_read(blob.get(), bytes.data(), int(bytes.size()), 0);
    if (rc != SQLITE_OK) {
        throw EDatabaseError(QStringLiteral("The BLOB value of %1.%2 cannot be read: %3.")
                                 .arg(table, column, sqliteMessage(db, rc)));
    }
    return bytes;
}
