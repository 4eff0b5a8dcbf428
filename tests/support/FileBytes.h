#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Byte-exact reading and writing of whole files for tests.

// The file's bytes, or none when it cannot be read.
inline QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates or replaces the file with `bytes`; false when that fails.
inline bool WriteAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
