#pragma once

#include <QString>

// Opening a FIFO, a socket or a device as if it were a file can block for ever
// or have side effects; files that the program only reads or appends to are
// checked with these before any blocking open.
namespace RegularFile {

enum class Kind {
    Missing, // nothing at the path
    Regular, // a regular file (a symbolic link to one counts as one)
    Folder,
    Other, // a FIFO, a socket, a device
    Unknown, // the path cannot be examined; `error` holds the errno
};

struct Status
{
    Kind kind = Kind::Unknown;
    int error = 0;
    qint64 size = 0; // of a regular file
};

// Examines the path without a blocking open: stat first, and for a regular
// file a non-blocking open and fstat, so a swap between the two is caught.
Status Examine(const QString &path);

// "is a FIFO", "is a socket", "is a device", "is a folder": for messages.
QString KindText(const QString &path);

// Why the path of `status` is not a readable regular file, for messages:
// the system's reason, or "is a FIFO, not a file" and the like.
QString Problem(const QString &path, const Status &status);

// The messages of a read check; each takes the path for %1, `unreadable`
// also the reason for %2.
struct ReadMessages
{
    QString missing;
    QString unreadable;
    QString tooLarge;
};

// Why `path` is not a regular file this user can read, of at most `maxSize`
// bytes, as the fitting one of `messages` (a refused access gets the
// explanation of who may use the file); empty when it is one.
QString ReadProblem(const QString &path, qint64 maxSize, const ReadMessages &messages);

// Raises `Error` with ReadProblem's message unless `path` is a readable
// regular file of at most `maxSize` bytes. Nothing blocks on a FIFO or device.
template <typename Error>
void RequireReadable(const QString &path, qint64 maxSize, const ReadMessages &messages)
{
    const QString problem = ReadProblem(path, maxSize, messages);
    if (!problem.isEmpty())
        throw Error(problem);
}

// Opens a regular file for appending (created with `mode` when missing)
// without ever blocking on something else at the path. Returns the
// descriptor (blocking, close-on-exec) or -1 when the path is not a regular
// file or cannot be opened.
int OpenForAppend(const QString &path, int mode);

} // namespace RegularFile
