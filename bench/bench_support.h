#pragma once

// What the benchmarks share: memory figures of this process, and the database
// components wired to a content installation the way the data module wires
// them.

#include "platform/db/ContentNames.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/KeyFile.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <QFile>
#include <QString>

namespace BenchSupport {

// A /proc/self/status value in KiB ("VmRSS:", "VmHWM:"); -1 when unknown.
inline qint64 StatusKiB(const char *key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Engine, session, database and query on the installation in `data`; the
// engine is started by the caller.
struct Content
{
    explicit Content(const QString &data)
    {
        engine.Signature = ContentNames::Signature;
        engine.ConfigPath = data;
        engine.TempTablesPath = data + QStringLiteral("/Temp");
        session.LoginUser = ContentNames::LoginUser;
        const KeyFile keys = KeyFile::Read(data + QLatin1Char('/') + ContentNames::KeyFileName);
        engine.EncryptionPassword = keys.EncryptionPassword;
        session.LoginPassword = keys.LoginPassword;
        database.DatabaseName = ContentNames::DatabaseName;
    }

    Engine engine;
    Session session { engine };
    Database database { session };
    Query query { database };
};

} // namespace BenchSupport
