/*
 * Each case builds a fresh installation and then damages it in one way. The damage may cut or
 * overwrite the database file, alter its schema or chapter 2's video cell through sqlite, write
 * out-of-range values into the configuration, or put a FIFO or a device link in place of a file.
 * Only then are the components made and chapter 2 fetched, so they open files that are already
 * damaged. The test checks that the thrown message contains the case's expected text, that the
 * query ends closed and that the temp path holds no entries. Two plain tests check that a foreign
 * signature is not reported as damage and that the iteration bounds themselves connect.
 */
#include "chapters/ChapterQuery.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/EngineConfiguration.h"
#include "platform/db/PasswordHash.h"
#include "platform/test_db_support.h"
#include "support/CaseName.h"
#include "support/FifoGuard.h"

#include <memory>
#include <sqlite3.h>

namespace {

// The content database under the data path; every database case and Sql open this file.
QString DatabaseFile(const TestInstallation &install)
{
    return install.DataPath() + QStringLiteral("/Penwick2014/EDBDatabase.EDBCat");
}

// Runs `text` on the content database directly, before any components exist, so schema and cell
// changes are already in the file when the engine opens it.
void Sql(const TestInstallation &install, const char *text)
{
    sqlite3 *db = nullptr;
    // ASSERT_EQ in a void helper returns from the helper only; the case then fails on its own
    // assertions.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(DatabaseFile(install)).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, text, nullptr, nullptr, &error), SQLITE_OK) << error;
    // sqlite3_free on a null pointer does nothing, so this runs whether or not exec reported an
    // error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Writes `bytes` at `offset` of a file, or makes it `size` bytes long.
void Overwrite(const QString &fileName, qint64 offset, const QByteArray &bytes)
{
    // The file is closed when it leaves scope, so the bytes are on disk before the installation is
    // opened.
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Seeking to the current size appends, as the ConfigurationHuge case does.
    file.seek(offset);
    file.write(bytes);
}

void Truncate(const QString &fileName, qint64 size)
{
    // Size 0 empties the file; a smaller size keeps only its head.
    ASSERT_TRUE(QFile::resize(fileName, size));
}

void SetConfigValue(const TestInstallation &install, const QString &key, const QString &value)
{
    // A key such as "Users/sa/Iterations" is key Iterations in group Users/sa; QSettings writes
    // the change back when `config` is destroyed.
    QSettings config(install.ConfigFile(), QSettings::IniFormat);
    config.setValue(key, value);
}

struct DamageCase
{
    // name labels the case.
    const char *name;
    // Damages the installation; may return a FIFO guard to keep alive.
    std::unique_ptr<FifoGuard> (*damage)(const TestInstallation &);
    // A substring looked for in the thrown message, not the whole message.
    const char *expected;
};

// Empty on purpose: each case must damage the installation before TestComponents opens it, so all
// setup is in the test body.
class DamagedContent : public ::testing::TestWithParam<DamageCase>
{
};

// Whatever is damaged, the fetch of chapter 2 fails with a message that says
// what, leaves no file behind, and the query is closed.
TEST_P(DamagedContent, IsReportedAndLeavesNoFile)
{
    TestInstallation install;
    install.Build();
    // Held until the end of the test so any FIFO still exists while the fetch reads.
    const std::unique_ptr<FifoGuard> fifo = GetParam().damage(install);
    TestComponents c(install);
    c.engine.SetActive(true);
    try {
        // The fetch is expected to throw; reaching FAIL means it returned.
        ChapterQuery::Fetch(c.query, 2, install.TempPath());
        FAIL() << "fetched";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().expected)))
            << e.message().toStdString();
    }
    // Even after a throw, the query must be left closed and no partial chapter file left in the
    // temp path.
    EXPECT_FALSE(c.query.Active());
    EXPECT_TRUE(Entries(install.TempPath()).isEmpty());
}

std::unique_ptr<FifoGuard> Fifo(const QString &path)
{
    auto guard = std::make_unique<FifoGuard>(path);
    // EXPECT rather than ASSERT, so the guard is still returned when making the FIFO fails and the
    // case fails on its own.
    EXPECT_TRUE(guard->Made());
    return guard;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedContent,
    ::testing::Values(DamageCase { "DatabaseTruncated",
                          [](const TestInstallation &i) {
                              // Keeps the first half of the file; a 200000-byte file becomes
                              // 100000 bytes.
                              Truncate(DatabaseFile(i), QFileInfo(DatabaseFile(i)).size() / 2);
                              return std::unique_ptr<FifoGuard>();
                          },
                          "is damaged: database disk image is malformed." },
        DamageCase { "DatabaseHeaderOverwritten",
            [](const TestInstallation &i) {
                Overwrite(DatabaseFile(i), 0, QByteArray(100, 'x'));
                return std::unique_ptr<FifoGuard>();
            },
            "is damaged: file is not a database." },
        DamageCase { "DatabasePagesOverwritten",
            [](const TestInstallation &i) {
                // Every page after the first: the tables' roots and the rows.
                const qint64 size = QFileInfo(DatabaseFile(i)).size();
                // From offset 65536 to the end the file is filled with one byte value; for a
                // 200000-byte file that is 134464 bytes.
                Overwrite(DatabaseFile(i), 65536, QByteArray(int(size - 65536), '\xa5'));
                return std::unique_ptr<FifoGuard>();
            },
            "is damaged: database disk image is malformed." },
        DamageCase { "DatabaseIsText",
            [](const TestInstallation &i) {
                Truncate(DatabaseFile(i), 0);
                // Emptied first, so the file holds only the 4000 letters and no trace of the
                // database.
                Overwrite(DatabaseFile(i), 0, QByteArray(4000, 't'));
                return std::unique_ptr<FifoGuard>();
            },
            "is damaged: file is not a database." },
        DamageCase { "DatabaseEmpty",
            [](const TestInstallation &i) {
                // An empty file opens as a database with no tables, so the first missing table is
                // reported.
                Truncate(DatabaseFile(i), 0);
                return std::unique_ptr<FifoGuard>();
            },
            "is damaged: no such table: EDBCatalog." },
        DamageCase { "NoChaptersTable",
            [](const TestInstallation &i) {
                Sql(i, "DROP TABLE Chapters");
                return std::unique_ptr<FifoGuard>();
            },
            "is damaged: no such table: Chapters." },
        DamageCase { "NoRawDataColumn",
            [](const TestInstallation &i) {
                Sql(i, "ALTER TABLE Chapters RENAME COLUMN RawData TO Video");
                return std::unique_ptr<FifoGuard>();
            },
            "is damaged: no such column: RawData." },
        DamageCase { "RawDataNull",
            [](const TestInstallation &i) {
                // NULL, an empty blob, text and an integer in RawData all expect the same message.
                Sql(i, "UPDATE Chapters SET RawData = NULL WHERE Chapter = 2");
                return std::unique_ptr<FifoGuard>();
            },
            "Chapter 2 has no video in the content database." },
        DamageCase { "RawDataEmpty",
            [](const TestInstallation &i) {
                Sql(i, "UPDATE Chapters SET RawData = zeroblob(0) WHERE Chapter = 2");
                return std::unique_ptr<FifoGuard>();
            },
            "Chapter 2 has no video in the content database." },
        DamageCase { "RawDataText",
            [](const TestInstallation &i) {
                Sql(i, "UPDATE Chapters SET RawData = 'not a video' WHERE Chapter = 2");
                return std::unique_ptr<FifoGuard>();
            },
            "Chapter 2 has no video in the content database." },
        DamageCase { "RawDataInteger",
            [](const TestInstallation &i) {
                Sql(i, "UPDATE Chapters SET RawData = 42 WHERE Chapter = 2");
                return std::unique_ptr<FifoGuard>();
            },
            "Chapter 2 has no video in the content database." },
        DamageCase { "IterationsHuge",
            [](const TestInstallation &i) {
                // Far above any bound, where the next case is just one above it.
                SetConfigValue(i, "Users/sa/Iterations", "2000000000");
                return std::unique_ptr<FifoGuard>();
            },
            "EDBConfig.EDBCfg\" is damaged." },
        DamageCase { "IterationsJustAboveTheBound",
            [](const TestInstallation &i) {
                SetConfigValue(i, "Users/sa/Iterations",
                    QString::number(EngineConfiguration::MaxIterations + 1));
                return std::unique_ptr<FifoGuard>();
            },
            "EDBConfig.EDBCfg\" is damaged." },
        DamageCase { "IterationsNegative",
            [](const TestInstallation &i) {
                SetConfigValue(i, "Users/sa/Iterations", "-5");
                return std::unique_ptr<FifoGuard>();
            },
            "EDBConfig.EDBCfg\" is damaged." },
        DamageCase { "IterationsNotANumber",
            [](const TestInstallation &i) {
                // A number followed by a letter.
                SetConfigValue(i, "Users/sa/Iterations", "20000x");
                return std::unique_ptr<FifoGuard>();
            },
            "EDBConfig.EDBCfg\" is damaged." },
        DamageCase { "SaltTooLong",
            [](const TestInstallation &i) {
                // 130 characters; the salt is read as hex, so that is 65 bytes.
                SetConfigValue(i, "Users/sa/Salt", QString(2 * 65, QLatin1Char('a')));
                return std::unique_ptr<FifoGuard>();
            },
            "EDBConfig.EDBCfg\" is damaged." },
        DamageCase { "ConfigurationHuge",
            [](const TestInstallation &i) {
                // Appends 2097152 newline bytes after the existing end.
                Overwrite(i.ConfigFile(), QFileInfo(i.ConfigFile()).size(),
                    QByteArray(2 * 1024 * 1024, '\n'));
                return std::unique_ptr<FifoGuard>();
            },
            "EDBConfig.EDBCfg\" is damaged." },
        DamageCase { "ConfigurationIsFifo",
            [](const TestInstallation &i) { return Fifo(i.ConfigFile()); },
            "EDBConfig.EDBCfg\" cannot be read: is a FIFO, not a file." },
        DamageCase { "KeyFileIsFifo",
            [](const TestInstallation &i) { return Fifo(i.KeyFileName()); },
            "Penwick.key\" cannot be read: is a FIFO, not a file." },
        DamageCase { "DatabaseIsFifo",
            [](const TestInstallation &i) { return Fifo(DatabaseFile(i)); },
            "EDBDatabase.EDBCat\" is a FIFO, not a file." },
        DamageCase { "KeyFileIsDevice",
            [](const TestInstallation &i) {
                QFile::remove(i.KeyFileName());
                // The key path now leads through a link to /dev/zero, so opening it reaches a
                // device.
                QFile::link(QStringLiteral("/dev/zero"), i.KeyFileName());
                return std::unique_ptr<FifoGuard>();
            },
            "Penwick.key\" cannot be read: is a device, not a file." }),
    CaseName());

// A sound database of another engine keeps its own message: it is not damaged.
TEST(DamagedContent, SoundDatabaseOfAnotherEngineIsNotCalledDamaged)
{
    TestInstallation install;
    install.Build();
    // Only the signature row changes; the database itself stays whole.
    Sql(install, "UPDATE EDBCatalog SET Value = 'another-engine' WHERE Name = 'Signature'");
    TestComponents c(install);
    c.engine.SetActive(true);
    try {
        ChapterQuery::Fetch(c.query, 1, install.TempPath());
        FAIL() << "fetched";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("another signature")))
            << e.message().toStdString();
        // The message must say which signature it found and must not call the database damaged.
        EXPECT_FALSE(e.message().contains(QLatin1String("damaged")));
    }
}

// The bounds themselves are accepted.
TEST(DamagedContent, IterationsAtTheBoundsAreAccepted)
{
    for (const int iterations :
        { EngineConfiguration::MinIterations, EngineConfiguration::MaxIterations }) {
        // A fresh installation for each bound, so the two runs share no files.
        TestInstallation install;
        install.Build();
        QSettings file(install.ConfigFile(), QSettings::IniFormat);
        // The stored salt is hex; decoding it gives the bytes that Derive needs to reproduce the
        // login hash.
        const QByteArray salt = QByteArray::fromHex(file.value("Users/sa/Salt").toByteArray());
        file.setValue("Users/sa/Iterations", iterations);
        // The hash is recomputed with the new count so that only the iteration count changes and
        // the login still matches.
        file.setValue("Users/sa/Hash",
            QString::fromLatin1(
                PasswordHash::Derive(install.builder.Keys.LoginPassword, salt, iterations)
                    .toHex()));
        // `file` lives until the end of the iteration, so it is synced before the components read
        // the configuration.
        file.sync();
        TestComponents c(install);
        c.engine.SetActive(true);
        // Connecting is the step that checks the count against the bounds and the password against
        // the hash.
        EXPECT_NO_THROW(c.session.SetConnected(true)) << iterations;
    }
}

} // namespace
