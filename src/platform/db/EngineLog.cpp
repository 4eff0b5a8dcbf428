#include "platform/db/EngineLog.h"

#include <QDateTime>
#include <QFile>

void EngineLog::Write(Category category, const QString &text) const
{
    if (m_fileName.isEmpty() || !(m_categories & category))
        return;
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const char *name = category == Error ? "Error"
        : category == Warning            ? "Warning"
                                         : "Information";
    const QString line = QStringLiteral("%1 %2 %3\n")
                             .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                 QString::fromLatin1(name), text);
    file.write(line.toUtf8());
}
