#pragma once

// Checks of what a user without root's rights meets (a file that cannot be
// read, a folder that takes no new files) prove nothing as root, who reads
// and writes everything. As root such a check runs as the user nobody, with
// nobody's group and no supplementary groups; as any other user it runs as
// that user.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Unprivileged {

inline bool AsRoot()
{
    return ::geteuid() == 0;
}

struct Account
{
    uid_t uid;
    gid_t gid;
};

// The account root's checks run as: nobody, with its own group.
inline std::optional<Account> Nobody()
{
    const passwd *entry = ::getpwnam("nobody");
    if (!entry)
        return std::nullopt;
    return Account { entry->pw_uid, entry->pw_gid };
}

// setpriv's options that run a program as the unprivileged user (as root).
inline QStringList SetprivOptions()
{
    const Account nobody = Nobody().value_or(Account { 65534, 65534 });
    return { QStringLiteral("--reuid=%1").arg(nobody.uid),
        QStringLiteral("--regid=%1").arg(nobody.gid), QStringLiteral("--clear-groups") };
}

// Makes `path` and everything below it the unprivileged user's own, as root;
// as anyone else it already is. The folders above it must let that user
// through (a temporary folder under /tmp does).
inline void GiveAway(const QString &path)
{
    const std::optional<Account> nobody = Nobody();
    if (!AsRoot() || !nobody)
        return;
    QStringList paths { path };
    QDirIterator below(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (below.hasNext())
        paths << below.next();
    for (const QString &each : paths)
        (void)::lchown(QFile::encodeName(each).constData(), nobody->uid, nobody->gid);
}

// Runs `check` as the unprivileged user and returns its answer: as root in a
// forked child that has become nobody, here otherwise. The answer is what
// the test compares; `check` uses no assertions, which a child cannot
// report, and a failure to become nobody comes back as the answer.
inline QString Run(const std::function<QString()> &check)
{
    if (!AsRoot())
        return check();
    const std::optional<Account> nobody = Nobody();
    if (!nobody)
        return QStringLiteral("this machine has no user nobody");
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return QStringLiteral("no pipe to a child");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray answer;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody->gid, nobody->gid, nobody->gid) != 0
            || ::setresuid(nobody->uid, nobody->uid, nobody->uid) != 0) {
            answer = "the child cannot become nobody";
        } else {
            try {
                answer = check().toUtf8();
            } catch (...) {
                answer = "the check threw";
            }
        }
        for (qsizetype done = 0; done < answer.size();) {
            const ssize_t n = ::write(channel[1], answer.constData() + done, answer.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        // Nothing of the test program's own ending runs in the child.
        ::_exit(0);
    }
    ::close(channel[1]);
    if (child < 0) {
        ::close(channel[0]);
        return QStringLiteral("no child");
    }
    QByteArray answer;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("the child ended abnormally (status %1)").arg(status);
    return QString::fromUtf8(answer);
}

} // namespace Unprivileged
