/*
 * Reads, writes and generates the key file, which holds the encryption and login passwords as two
 * INI keys. Read has RegularFile::RequireReadable check the file against a 64 KiB bound, then
 * requires both keys to be non-empty. Write creates the file exclusively with mode 0600 and writes
 * the INI text itself in a loop. It removes the file after a short write or a failed close.
 * Generate draws every character from QRandomGenerator::system().
 */
#include "platform/db/KeyFile.h"

#include "platform/db/DatabaseError.h"
#include "platform/files/RegularFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Write spells out these same sections and keys by hand, so the two must change together.
const QString EncryptionKey = QStringLiteral("Engine/EncryptionPassword");
const QString LoginKey = QStringLiteral("Session/LoginPassword");
// The file holds two short lines; anything much larger is not a key file.
constexpr qint64 MaxSize = 64 * 1024;

QString randomLetters(int count)
{
    QString text;
    // bounded(26) gives 0 to 25, which is mapped onto "a" to "z". For example, 3 gives "d".
    for (int i = 0; i < count; ++i)
        text += QChar(u'a' + QRandomGenerator::system()->bounded(26));
    return text;
}

} // namespace

KeyFile KeyFile::Read(const QString &fileName)
{
    // Without it nothing else of the installation can be checked, so its
    // absence is reported as what it mostly means.
    RegularFile::RequireReadable<EDatabaseError>(fileName, MaxSize,
        { QStringLiteral("The key file \"%1\" does not exist; the content is not installed."),
            QStringLiteral("The key file \"%1\" cannot be read: %2."),
            QStringLiteral("The key file \"%1\" is damaged or incomplete.") });
    QSettings settings(fileName, QSettings::IniFormat);
    KeyFile keys;
    keys.EncryptionPassword = settings.value(EncryptionKey).toString();
    keys.LoginPassword = settings.value(LoginKey).toString();
    // An empty password, which is also what an absent key reads as, makes the file count as
    // incomplete.
    if (settings.status() != QSettings::NoError || keys.EncryptionPassword.isEmpty()
        || keys.LoginPassword.isEmpty()) {
        throw EDatabaseError(
            QStringLiteral("The key file \"%1\" is damaged or incomplete.").arg(fileName));
    }
    return keys;
}

void KeyFile::Write(const QString &fileName) const
{
    // Created owner-only from the start, so the passwords are never readable
    // by others, not even for a moment.
    const QByteArray path = QFile::encodeName(fileName);
    // O_EXCL makes an existing file fail here instead of being overwritten.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw EDatabaseError(QStringLiteral("The key file \"%1\" cannot be created: %2.")
                                 .arg(fileName, QString::fromLocal8Bit(strerror(errno))));
    }
    const QByteArray text = QStringLiteral("[Engine]\nEncryptionPassword=%1\n\n"
                                           "[Session]\nLoginPassword=%2\n")
                                .arg(EncryptionPassword, LoginPassword)
                                .toUtf8();
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        // An interrupted write is retried. A zero-length or failed write ends the loop, and the
        // size check below then removes the file.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    // The result of close is checked as well, since a write error can show up only there.
    const bool closed = ::close(fd) == 0;
    if (done != text.size() || !closed) {
        ::unlink(path.constData());
        throw EDatabaseError(
            QStringLiteral("The key file \"%1\" cannot be written.").arg(fileName));
    }
}

KeyFile KeyFile::Generate()
{
    KeyFile keys;
    keys.EncryptionPassword = randomLetters(11);
    // The result is seven letters followed by one digit from 0 to 9, eight characters in all.
    keys.LoginPassword = randomLetters(7) + QChar(u'0' + QRandomGenerator::system()->bounded(10));
    return keys;
}
