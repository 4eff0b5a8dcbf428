/*
 * Wraps a fresh temporary folder whose files, named penwick.ini unless another name is given, are
 * written and read as raw bytes with no text conversion.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A fresh folder holding one settings file, with byte-exact access to it.
class SettingsFolder
{
public:
    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }

    QString path(const QString &name = QStringLiteral("penwick.ini")) const
    {
        return m_dir.filePath(name);
    }

    bool write(const QByteArray &bytes, const QString &name = QStringLiteral("penwick.ini")) const
    {
        QFile file(path(name));
        // False when the file cannot be opened or fewer bytes than given were written; an existing
        // file is truncated first.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QByteArray read(const QString &name = QStringLiteral("penwick.ini")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
