#include "platform/files/LockedFile.h"

#include "platform/app/Exception.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// A cleaner holds its exclusive lock only while it deletes one file; the
// maker waits this long at most for it to finish.
constexpr int LockWaitMs = 1000;
// A new file lost to a cleaner in the moment before it was locked is made
// again this many times.
constexpr int CreateAttempts = 3;

void sleepMilliseconds(long milliseconds)
{
    const timespec step { 0, milliseconds * 1000000L };
    ::nanosleep(&step, nullptr);
}

// Takes the shared lock, waiting a bounded time while a cleaner holds the
// exclusive one.
bool lockShared(int fd)
{
    for (int waited = 0; waited <= LockWaitMs; ++waited) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        sleepMilliseconds(1);
    }
    errno = EWOULDBLOCK;
    return false;
}

QString systemMessage(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

LockedFile::~LockedFile()
{
    Release();
}

LockedFile::LockedFile(LockedFile &&other) noexcept
    : m_fd(other.m_fd)
    , m_fileName(std::move(other.m_fileName))
{
    other.m_fd = -1;
}

LockedFile &LockedFile::operator=(LockedFile &&other) noexcept
{
    if (this != &other) {
        Release();
        m_fd = other.m_fd;
        m_fileName = std::move(other.m_fileName);
        other.m_fd = -1;
    }
    return *this;
}

LockedFile LockedFile::Create(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    for (int attempt = 1;; ++attempt) {
        // A new file or an error: an existing entry, a link planted under the
        // name included, is never opened, and only the owner may read it.
        const int fd
            = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(fileName, systemMessage(errno)));
        }
        // Between the creation and the lock a cleaner may have locked the
        // new, unheld file and deleted it: then it has no name any more.
        struct stat info
        {
        };
        if (!lockShared(fd)) {
            const int error = errno;
            ::close(fd);
            throw EFileError(
                QStringLiteral("Cannot lock file \"%1\". %2").arg(fileName, systemMessage(error)));
        }
        if (::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            LockedFile made;
            made.m_fd = fd;
            made.m_fileName = fileName;
            return made;
        }
        ::close(fd);
        if (attempt == CreateAttempts) {
            throw EFileError(
                QStringLiteral("Cannot create file \"%1\". It is deleted as soon as it is made.")
                    .arg(fileName));
        }
    }
}

void LockedFile::Release()
{
    if (m_fd < 0)
        return;
    // Closing the last descriptor ends the lock.
    ::close(m_fd);
    m_fd = -1;
}

void LockedFile::Remove()
{
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_fileName).constData());
    Release();
}

bool LockedFile::RemoveUnheld(int folderFd, const char *name)
{
    // Never through a link, never blocking on something that is no file.
    const int fd
        = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held
    {
    };
    struct stat named
    {
    };
    bool removed = false;
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        // Still the entry that was opened: nothing took its name meanwhile.
        && ::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0
        && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        removed = ::unlinkat(folderFd, name, 0) == 0;
    ::close(fd);
    return removed;
}
