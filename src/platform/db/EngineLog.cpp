#include "platform/db/EngineLog.h"

#include "platform/files/RegularFile.h"

#include <QDateTime>

#include <unistd.h>

void EngineLog::Write(Category category, const QString &text) const
{
    if (m_fileName.isEmpty() || !(m_categories & category))
        return;
    // A log that cannot be written is gone without; a FIFO or device at its
    // place is never opened in a way that could block.
    const int fd = RegularFile::OpenForAppend(m_fileName, 0644);
    if (fd < 0)
        return;
    const char *name = category == Error ? "Error"
        : category == Warning            ? "Warning"
                                         : "Information";
    const QByteArray line = QStringLiteral("%1 %2 %3\n")
                                .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                    QString::fromLatin1(name), text)
                                .toUtf8();
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}
