#include "platform/db/EngineLog.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The log keeps under its bound: a line that would take it past the bound
// moves it to ".1" first; a log that cannot be moved takes no more lines.
TEST(EngineLog, RollsToDotOneBeforeALineWouldPassTheBound)
{
    const qint64 nearlyFull = EngineLog::MaxSize - 10;
    struct Case
    {
        const char *name;
        qint64 size; // of the log before the line
        const char *before; // at the ".1" path: nothing, "file" or "folder"
        bool rolled;
        bool written;
    };
    const Case cases[] = {
        { "new log", 0, "", false, true },
        { "room left", 1000, "", false, true },
        { "line passes the bound", nearlyFull, "", true, true },
        { "older .1 replaced", nearlyFull, "file", true, true },
        { "already past the bound", EngineLog::MaxSize + 5000, "", true, true },
        { "cannot roll: line dropped", nearlyFull, "folder", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("EDBConfig.EDBLog"));
        const QString rolled = name + QStringLiteral(".1");
        const QByteArray old(c.size, 'x');
        if (c.size > 0) {
            ASSERT_TRUE(WriteAll(name, old));
        }
        if (QByteArray(c.before) == "file") {
            ASSERT_TRUE(WriteAll(rolled, "older"));
        }
        if (QByteArray(c.before) == "folder") {
            ASSERT_TRUE(QDir().mkdir(rolled));
        }

        EngineLog log;
        log.SetFileName(name);
        log.Write(EngineLog::Information, QStringLiteral("Configuration opened."));

        const QByteArray now = ReadAll(name);
        if (c.rolled) {
            EXPECT_TRUE(ReadAll(rolled) == old) << "the old log moves to .1 whole";
            EXPECT_EQ(now.count('\n'), 1) << "the new log holds the one line";
        } else if (QByteArray(c.before) != "folder") {
            EXPECT_FALSE(QFile::exists(rolled));
        }
        EXPECT_EQ(now.endsWith("Information Configuration opened.\n"), c.written);
        if (!c.written) {
            EXPECT_TRUE(now == old) << "the log is left as it was";
        }
    }
}

} // namespace
