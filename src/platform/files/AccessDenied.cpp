/*
 * Explains a refused access by finding the nearest path that stat can examine (the given one or a
 * folder above it) and comparing its owner, group and permission bits with the effective user. A
 * group read or write bit points to group membership as the way in, unless the user already has
 * that group; otherwise the item is taken as made for its owner alone. AppendTo adds this
 * explanation only to EACCES failures.
 */
#include "platform/files/AccessDenied.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// With no entry in the group database the numeric id stands in, e.g. gid 1005 gives "1005".
QString groupName(gid_t gid)
{
    if (const group *entry = ::getgrgid(gid))
        return QString::fromLocal8Bit(entry->gr_name);
    return QString::number(gid);
}

QString userName(uid_t uid)
{
    if (const passwd *entry = ::getpwuid(uid))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(uid);
}

// Checks the effective group first, then the supplementary groups; the first getgroups call only
// asks how many there are.
bool inGroup(gid_t gid)
{
    if (::getegid() == gid)
        return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    // Only the `got` entries actually filled in are compared.
    for (int i = 0; i < got; ++i) {
        if (groups[size_t(i)] == gid)
            return true;
    }
    return false;
}

} // namespace

namespace AccessDenied {

QString Explain(const QString &path)
{
    // A path inside a folder closed to this user cannot be examined itself;
    // the nearest folder above it that can be is the one that is closed.
    QString closed = path;
    struct stat info
    {
    };
    // Walks upwards while stat fails with EACCES: "/a/b/c" tries "/a/b", then "/a". Any other
    // error gives no explanation.
    while (::stat(QFile::encodeName(closed).constData(), &info) != 0) {
        if (errno != EACCES)
            return QString();
        const QString parent = QFileInfo(closed).path();
        // A path that is its own parent, such as "/" or ".", ends the walk without an answer.
        if (parent == closed)
            return QString();
        closed = parent;
    }
    // The owner gets no explanation, since the text speaks of others' access.
    if (info.st_uid == ::geteuid())
        return QString();
    const QString me = userName(::geteuid());
    if (info.st_mode & (S_IRGRP | S_IWGRP)) {
        const QString group = groupName(info.st_gid);
        // A member is refused for another reason, which the system's says.
        if (inGroup(info.st_gid))
            return QString();
        return QStringLiteral("Only members of the group \"%1\" may use the Penwick content, and "
                              "user \"%2\" is not one. Ask the administrator to add you to it "
                              "(usermod -aG %1 %2), then log in again.")
            .arg(group, me);
    }
    // Neither group bit is set, so only the owner is meant to use it.
    return QStringLiteral("The Penwick content was installed for user \"%1\" alone; ask the "
                          "administrator to install it for a group (penwick-content --group).")
        .arg(userName(info.st_uid));
}

void AppendTo(QString &message, int error, const QString &path)
{
    if (error != EACCES)
        return;
    if (const QString why = Explain(path); !why.isEmpty())
        message += QLatin1Char(' ') + why;
}

} // namespace AccessDenied
