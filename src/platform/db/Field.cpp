#include "platform/db/Field.h"

#include "platform/db/BlobFile.h"
#include "platform/db/DatabaseError.h"

#include <QFile>

bool Field::IsNull() const
{
    return m_byAddress ? m_null : m_value.isNull();
}

QString Field::AsString() const
{
    if (m_byAddress)
        return m_null ? QString()
                      : QString::fromUtf8(BlobFile::Read(m_db, m_table, m_column, m_rowid));
    if (m_value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value.toByteArray());
    return m_value.toString();
}

qint64 Field::AsInteger() const
{
    bool ok = true;
    const qint64 value = IsNull() ? 0 : AsString().toLongLong(&ok);
    if (!ok)
        throw EDatabaseError(
            QStringLiteral("The value of field %1 is not an integer.").arg(m_name));
    return value;
}

void Field::SaveToFile(const QString &fileName) const
{
    if (m_byAddress && !m_null) {
        BlobFile::Save(m_db, m_table, m_column, m_rowid, fileName);
        return;
    }
    const QByteArray bytes = m_value.typeId() == QMetaType::QByteArray
        ? m_value.toByteArray()
        : m_value.toString().toUtf8();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    }
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString message
            = QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString());
        file.close();
        file.remove();
        throw EFileError(message);
    }
}
