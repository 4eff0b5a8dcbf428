/*
 * A temporary folder, removed with the object, that holds settings files by name, with penwick.ini
 * as the default. Write and read move raw bytes, so tests can compare line endings exactly.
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
    QString path(const QString &name = QStringLiteral("penwick.ini")) const
    {
        return m_dir.filePath(name);
    }

    void write(const QByteArray &bytes, const QString &name = QStringLiteral("penwick.ini")) const
    {
        QFile file(path(name));
        // A file that cannot be opened is left unwritten, with no report.
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QByteArray read(const QString &name = QStringLiteral("penwick.ini")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
};
