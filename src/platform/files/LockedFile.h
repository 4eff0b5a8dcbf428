#pragma once

#include <QString>

// A file this process makes and holds, in a folder that several running
// copies of the program share.
//
// The maker holds a shared lock (flock) on the file from the moment it exists
// until it lets the file go; a cleaner deletes a file only after it has
// locked it exclusively, without waiting. A file that any copy holds
// therefore stays where it is, and one that nobody holds any more can go.
// Both halves of that agreement are here.
class LockedFile
{
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(LockedFile &&other) noexcept;
    LockedFile &operator=(LockedFile &&other) noexcept;
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    // Creates `fileName`, which must not exist yet (whatever stands under the
    // name, a link included, is never opened), readable and writable by its
    // owner only, open for writing and already held. Throws EFileError.
    static LockedFile Create(const QString &fileName);

    bool IsHeld() const { return m_fd >= 0; }
    // The open file, for writing; -1 when nothing is held.
    int Handle() const { return m_fd; }
    QString FileName() const { return m_fileName; }

    // Lets the file go: it stays, and a cleaner may now delete it.
    void Release();
    // Deletes the file while still holding it (a partial copy), then lets
    // it go.
    void Remove();

    // Deletes the entry `name` of the folder open as `folderFd` when it is a
    // regular file that nobody holds. The entry is never followed as a link
    // and never waited for: one held by someone, or one that cannot be
    // opened, stays. Returns whether it was deleted.
    static bool RemoveUnheld(int folderFd, const char *name);

private:
    int m_fd = -1;
    QString m_fileName;
};
