#include "platform/db/BlobFile.h"

#include "platform/db/DatabaseError.h"

#include <QFile>
#include <sqlite3.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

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

// Writes all of `length` bytes; returns 0 or the errno of the failure.
int writeAll(int fd, const char *data, qint64 length)
{
    for (qint64 done = 0; done < length;) {
        const ssize_t n = ::write(fd, data + done, size_t(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

// Removes the partial file and reports the failed write.
[[noreturn]] void failWrite(LockedFile &file, int error)
{
    const QString fileName = file.FileName();
    file.Remove();
    throw EFileError(
        QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, systemMessage(error)));
}

// Reserving the whole size at once spares the file system a block
// allocation per write, and a folder without room for the whole value fails
// before anything is written; where it is not supported the writes allocate.
void reserve(LockedFile &file, qint64 size)
{
    if (size <= 0)
        return;
    const int error = ::posix_fallocate(file.Handle(), 0, size);
    if (error == ENOSPC || error == EFBIG)
        failWrite(file, error);
}

// The file stays open to keep it held; closing a second descriptor of it
// reports what its closing would (a network file system writes its data
// out then) without ending the lock.
void finishWrite(LockedFile &file)
{
    const int copy = ::fcntl(file.Handle(), F_DUPFD_CLOEXEC, 0);
    if (copy < 0 || ::close(copy) != 0)
        failWrite(file, errno);
}

// Writes chunks to a file on a thread of its own while the caller reads the
// next chunks from the database, so reading and writing overlap. Only the
// caller's thread touches the database connection; this thread only writes.
// A few fixed buffers circulate between the two, which bounds the memory.
class ChunkWriter
{
public:
    ChunkWriter(int fd, int chunkSize, int bufferCount)
        : m_fd(fd)
    {
        for (int i = 0; i < bufferCount; ++i) {
            m_buffers.emplace_back(new char[size_t(chunkSize)]);
            m_free.push_back(m_buffers.back().get());
        }
        m_thread = std::thread([this] { run(); });
    }

    ~ChunkWriter() { finish(); }

    // A free buffer, or nullptr once a write has failed.
    char *acquire()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_free.empty() || m_error != 0; });
        if (m_error != 0)
            return nullptr;
        char *buffer = m_free.front();
        m_free.pop_front();
        return buffer;
    }

    void submit(char *buffer, int length)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_pending.push_back({ buffer, length });
        }
        m_changed.notify_all();
    }

    // Waits until every submitted chunk is written; returns 0 or the errno
    // of the first failed write.
    int finish()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

private:
    struct Chunk
    {
        char *data;
        int length;
    };

    void run()
    {
        for (;;) {
            Chunk chunk {};
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_pending.empty() || m_closing; });
                if (m_pending.empty())
                    return;
                chunk = m_pending.front();
                m_pending.pop_front();
            }
            const int error = writeAll(chunk);
            {
                const std::lock_guard lock(m_mutex);
                m_free.push_back(chunk.data);
                if (error != 0 && m_error == 0)
                    m_error = error;
            }
            m_changed.notify_all();
            if (error != 0)
                return;
        }
    }

    int writeAll(const Chunk &chunk) const { return ::writeAll(m_fd, chunk.data, chunk.length); }

    const int m_fd;
    std::vector<std::unique_ptr<char[]>> m_buffers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<char *> m_free;
    std::deque<Chunk> m_pending;
    bool m_closing = false;
    int m_error = 0;
    std::thread m_thread;
};

} // namespace

LockedFile BlobFile::Save(
    sqlite3 *db, const QString &table, const QString &column, qint64 rowid, const QString &fileName)
{
    BlobHandle blob = openBlob(db, table, column, rowid, false);
    const int size = sqlite3_blob_bytes(blob.get());

    LockedFile file = LockedFile::Create(fileName);
    reserve(file, size);

    // Setting up the writer allocates its buffers and starts a thread; either
    // can fail, and the file just created must not stay behind then.
    std::optional<ChunkWriter> writer;
    try {
        writer.emplace(file.Handle(), qBound(1, size, ChunkSize), 3);
    } catch (const std::exception &e) {
        // Removed first: short of memory, the message itself may fail.
        file.Remove();
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2")
                             .arg(fileName, QString::fromLocal8Bit(e.what())));
    }
    for (int offset = 0; offset < size;) {
        char *buffer = writer->acquire();
        if (!buffer)
            break; // the write error is reported below
        // The last read is shortened to what is left: reading past the end
        // of a BLOB is an error, not a short read.
        const int length = qMin(ChunkSize, size - offset);
        const int rc = sqlite3_blob_read(blob.get(), buffer, length, offset);
        if (rc != SQLITE_OK) {
            writer->finish();
            file.Remove();
            throw EDatabaseError(QStringLiteral("The BLOB value of %1.%2 cannot be read: %3.")
                                     .arg(table, column, sqliteMessage(db, rc)));
        }
        writer->submit(buffer, length);
        offset += length;
    }
    if (const int error = writer->finish(); error != 0)
        failWrite(file, error);
    finishWrite(file);
    return file;
}

LockedFile BlobFile::SaveBytes(const QByteArray &bytes, const QString &fileName)
{
    LockedFile file = LockedFile::Create(fileName);
    reserve(file, bytes.size());
    if (const int error = writeAll(file.Handle(), bytes.constData(), bytes.size()); error != 0)
        failWrite(file, error);
    finishWrite(file);
    return file;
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
