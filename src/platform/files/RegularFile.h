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
};

// Examines the path without a blocking open: stat first, and for a regular
// file a non-blocking open and fstat, so a swap between the two is caught.
Status Examine(const QString &path);

// "is a FIFO", "is a socket", "is a device", "is a folder": for messages.
QString KindText(const QString &path);

// Why the path of `status` is not a readable regular file, for messages:
// the system's reason, or "is a FIFO, not a file" and the like.
QString Problem(const QString &path, const Status &status);

// Opens a regular file for appending (created with `mode` when missing)
// without ever blocking on something else at the path. Returns the
// descriptor (blocking, close-on-exec) or -1 when the path is not a regular
// file or cannot be opened.
int OpenForAppend(const QString &path, int mode);

} // namespace RegularFile
