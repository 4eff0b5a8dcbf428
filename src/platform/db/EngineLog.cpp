#include "platform/db/EngineLog.h"

#include "platform/files/RegularFile.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owner-only, like every file of an installation.
constexpr int LogMode = 0600;

qint64 sizeOf(int fd)
{
    struct stat info
    {
    };
    return ::fstat(fd, &info) == 0 ? qint64(info.st_size) : 0;
}

} // namespace

void EngineLog::Write(Category category, const QString &text) const
{
    if (m_fileName.isEmpty() || !(m_categories & category))
        return;
    const char *name = category == Error ? "Error"
        : category == Warning            ? "Warning"
                                         : "Information";
    const QByteArray line = QStringLiteral("%1 %2 %3\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                    QString::fromLatin1(name), text)
                                .toUtf8();
    // A log that cannot be written is gone without; a FIFO or device at its
    // place is never opened in a way that could block.
    int fd = RegularFile::OpenForAppend(m_fileName, LogMode);
    if (fd < 0)
        return;
    const qint64 size = sizeOf(fd);
    if (size > 0 && size + line.size() > MaxSize) {
        ::close(fd);
        const QByteArray path = QFile::encodeName(m_fileName);
        if (std::rename(path.constData(), (path + ".1").constData()) != 0)
            return;
        fd = RegularFile::OpenForAppend(m_fileName, LogMode);
        if (fd < 0)
            return;
    }
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}
