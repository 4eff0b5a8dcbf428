/*
 * Deletes the regular "*.pnk" files directly in a folder that LockedFile::RemoveUnheld lets go,
 * looking up and removing each name relative to one open folder descriptor.
 */
#include "chapters/ChapterFiles.h"

#include "platform/files/LockedFile.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ChapterFiles {

void DeleteAll(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // A path that cannot be opened, or is not a folder, leaves everything as it is.
    const int dirFd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        if (::fnmatch("*.pnk", entry->d_name, 0) != 0)
            continue;
        // The entry itself, not what a link points at.
        struct stat info
        {
        };
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(info.st_mode))
            continue;
        (void)LockedFile::RemoveUnheld(dirFd, entry->d_name);
    }
    ::closedir(dir);
}

}
