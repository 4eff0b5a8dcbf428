/*
 * Classifies a path as missing, regular, folder or other without ever blocking on a FIFO or
 * device. stat comes first, then an O_NONBLOCK open whose fstat decides, so a path swapped between
 * the two is judged by what was actually opened. Examine and OpenForAppend share openChecked.
 * ReadProblem turns Examine's status into one of the caller's messages, adding the access
 * explanation for EACCES. KindText stats the path again just to word the message.
 */
#include "platform/files/RegularFile.h"

#include "platform/files/AccessDenied.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

RegularFile::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return RegularFile::Kind::Regular;
    if (S_ISDIR(mode))
        return RegularFile::Kind::Folder;
    return RegularFile::Kind::Other;
}

// Opened without blocking and checked on the descriptor itself; anything but
// a regular file is closed at once.
int openChecked(const QByteArray &path, int flags, int mode, RegularFile::Status *status)
{
    // O_NONBLOCK keeps opening a FIFO with no writer from waiting; O_NOCTTY keeps a terminal from
    // becoming the controlling terminal.
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        // Only ENOENT counts as Missing; any other errno is kept with Unknown so Problem can give
        // the system's reason.
        if (status)
            *status = { errno == ENOENT ? RegularFile::Kind::Missing : RegularFile::Kind::Unknown,
                errno };
        return -1;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        if (status)
            *status = { RegularFile::Kind::Unknown, errno };
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        if (status)
            *status = { kindOf(info.st_mode), 0 };
        ::close(fd);
        return -1;
    }
    // Blocking is restored once the file is known to be regular; if F_GETFL fails, the descriptor
    // stays non-blocking.
    const int current = ::fcntl(fd, F_GETFL);
    if (current >= 0)
        (void)::fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    if (status)
        *status = { RegularFile::Kind::Regular, 0, qint64(info.st_size) };
    return fd;
}

} // namespace

namespace RegularFile {

Status Examine(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    // ENOTDIR also counts as Missing, e.g. "notes.txt/x" where a component is a file.
    if (::stat(native.constData(), &info) != 0)
        return { errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Unknown, errno };
    if (!S_ISREG(info.st_mode))
        return { kindOf(info.st_mode), 0 };
    Status status;
    // The status returned is that of the opened descriptor, with its size and any open error such
    // as EACCES, not the earlier stat.
    const int fd = openChecked(native, O_RDONLY, 0, &status);
    if (fd >= 0)
        ::close(fd);
    return status;
}

QString Problem(const QString &path, const Status &status)
{
    if (status.kind == Kind::Unknown || status.kind == Kind::Missing)
        return QString::fromLocal8Bit(std::strerror(status.error));
    return KindText(path);
}

QString KindText(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("cannot be examined");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("is a FIFO, not a file");
    if (S_ISSOCK(info.st_mode))
        return QStringLiteral("is a socket, not a file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("is a device, not a file");
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("is a folder, not a file");
    return QStringLiteral("is not a regular file");
}

QString ReadProblem(const QString &path, qint64 maxSize, const ReadMessages &messages)
{
    const Status status = Examine(path);
    if (status.kind == Kind::Missing)
        return messages.missing.arg(path);
    if (status.kind != Kind::Regular) {
        QString message = messages.unreadable.arg(path, Problem(path, status));
        AccessDenied::AppendTo(message, status.error, path);
        return message;
    }
    // A file larger than maxSize is refused: with maxSize 1024, a 1025-byte file gets tooLarge,
    // and exactly 1024 passes.
    if (status.size > maxSize)
        return messages.tooLarge.arg(path);
    return QString();
}

int OpenForAppend(const QString &path, int mode)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info
    {
    };
    // Something other than a regular file at the path is refused before any open; a missing path
    // goes on to be created with `mode`.
    if (::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return -1;
    return openChecked(native, O_WRONLY | O_APPEND | O_CREAT, mode, nullptr);
}

} // namespace RegularFile
