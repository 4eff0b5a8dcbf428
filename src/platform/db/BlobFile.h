#pragma once

#include "platform/files/LockedFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct sqlite3;

// Moves one BLOB value between the database and a file through SQLite's
// incremental BLOB I/O, a chunk at a time, so memory stays bounded whatever
// the value's size. The value is addressed by table, column and rowid.
class BlobFile
{
public:
    BlobFile() = delete;

    static constexpr int ChunkSize = 1 << 20;

    // Creates the file as LockedFile::Create does (new, owner-only, held from
    // the start) and writes the value's bytes to it; returns it still held.
    // On any failure (the value changing underneath included) the partial
    // file is removed and EDatabaseError or EFileError is raised.
    static LockedFile Save(sqlite3 *db, const QString &table, const QString &column, qint64 rowid,
        const QString &fileName);
    // The same for bytes already in memory.
    static LockedFile SaveBytes(const QByteArray &bytes, const QString &fileName);
    // Fills a value already sized to the file (zeroblob) from the file.
    static void Load(sqlite3 *db, const QString &table, const QString &column, qint64 rowid,
        const QString &fileName);
    // The value's bytes in memory, for the small values read as text.
    static QByteArray Read(sqlite3 *db, const QString &table, const QString &column, qint64 rowid);
};
