#include "platform/db/BlobFile.h"
#include "platform/db/DatabaseError.h"
#include "test_db_support.h"

#include <csignal>
#include <sys/resource.h>

namespace {

constexpr int Chunk = BlobFile::ChunkSize;

class QueryFixture : public ::testing::Test
{
protected:
    // Sizes around the chunk boundary: the last read must be shortened.
    QueryFixture()
        : install({ 1, Chunk - 1, Chunk, Chunk + 1, 3 * Chunk + 5, 2, 7, 100 })
        , c((install.Build(), install))
    {
        c.engine.SetActive(true);
    }

    void OpenChapter(const QString &sql, int chapter)
    {
        c.query.Close();
        c.query.SQL = sql.split(QLatin1Char('\n'));
        c.query.ParamByName(QStringLiteral("Chapter")).SetAsInteger(chapter);
        c.query.Open();
    }

    TestInstallation install;
    TestComponents c;
};

TEST_F(QueryFixture, ParameterIsBoundNotPastedIntoTheText)
{
    // Pasting would also replace the name inside the string literal.
    c.query.SQL = QStringList { QStringLiteral("SELECT ':Chapter' AS Lit, typeof(:Chapter) AS T,"),
        QStringLiteral(":Chapter AS V") };
    c.query.ParamByName(QStringLiteral("chapter")).SetAsInteger(42);
    c.query.Open();
    EXPECT_EQ(c.query.FieldByName(QStringLiteral("Lit")).AsString(), QStringLiteral(":Chapter"));
    EXPECT_EQ(c.query.FieldByName(QStringLiteral("T")).AsString(), QStringLiteral("integer"));
    EXPECT_EQ(c.query.FieldByName(QStringLiteral("V")).AsInteger(), 42);
}

TEST_F(QueryFixture, ParameterWithoutValueIsAnError)
{
    c.query.SQL
        = QStringList { QStringLiteral("SELECT Title FROM Chapters WHERE Chapter = :Other") };
    EXPECT_THROW(c.query.Open(), EDatabaseError);
    EXPECT_FALSE(c.query.Active());
}

TEST_F(QueryFixture, MoreThanOneStatementIsRefused)
{
    c.query.SQL = QStringList { QStringLiteral("SELECT 1; SELECT 2") };
    EXPECT_THROW(c.query.Open(), EDatabaseError);
}

// The chapter statement streams its BLOB by address; the other forms fall
// back to reading the value with the row. Both must give the same bytes.
TEST_F(QueryFixture, BlobSavedWholeAtEverySize)
{
    const QStringList statements {
        QStringLiteral("SELECT Title,RawData\nFROM Chapters\nWHERE Chapter = :Chapter"),
        QStringLiteral("SELECT c.Title, c.RawData FROM Chapters c WHERE c.Chapter = :Chapter")
    };
    for (const QString &sql : statements) {
        for (int chapter = 1; chapter <= 8; ++chapter) {
            SCOPED_TRACE(sql.toStdString() + " chapter " + std::to_string(chapter));
            OpenChapter(sql, chapter);
            ASSERT_FALSE(c.query.Eof());
            EXPECT_EQ(c.query.FieldByName(QStringLiteral("Title")).AsString(),
                QStringLiteral("Title %1").arg(chapter));
            const QString target = install.TempPath() + QStringLiteral("/out.pnk");
            QFile::remove(target);
            c.query.FieldByName(QStringLiteral("RawData")).SaveToFile(target);
            EXPECT_EQ(ReadAll(target), install.videos[chapter - 1]);
        }
    }
}

TEST_F(QueryFixture, MissingRowIsEof)
{
    OpenChapter(QStringLiteral("SELECT Title,RawData FROM Chapters WHERE Chapter = :Chapter"), 9);
    EXPECT_TRUE(c.query.Active());
    EXPECT_TRUE(c.query.Eof());
    EXPECT_THROW(c.query.FieldByName(QStringLiteral("Title")), EDatabaseError);
}

TEST_F(QueryFixture, FailedWriteRemovesThePartialFile)
{
    OpenChapter(QStringLiteral("SELECT Title,RawData FROM Chapters WHERE Chapter = :Chapter"), 5);
    const QString target = install.TempPath() + QStringLiteral("/big.pnk");

    // A file size limit makes the write fail after the first chunk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = Chunk + Chunk / 2;
    setrlimit(RLIMIT_FSIZE, &limited);
    EXPECT_THROW(c.query.FieldByName(QStringLiteral("RawData")).SaveToFile(target), EFileError);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(QFile::exists(target));
}

// The copy is made only as a new file: whatever already stands under the
// name, a file or a link planted there, stays as it was and the save fails.
// So it is for a value streamed by address and for one read with its row.
TEST_F(QueryFixture, BlobGoesOnlyToANewOwnerOnlyFile)
{
    const QStringList statements {
        QStringLiteral("SELECT Title,RawData FROM Chapters WHERE Chapter = :Chapter"),
        QStringLiteral("SELECT Title, CAST(RawData AS BLOB) AS RawData FROM Chapters "
                       "WHERE Chapter = :Chapter"),
    };
    const QString folder = install.TempPath();
    const QString existing = folder + QStringLiteral("/existing.pnk");
    const QString victim = folder + QStringLiteral("/victim.txt");
    const QString link = folder + QStringLiteral("/link.pnk");
    for (const QString &name : { existing, victim }) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    ASSERT_TRUE(QFile::link(victim, link));
    for (const QString &sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        OpenChapter(sql, 2);
        Field &raw = c.query.FieldByName(QStringLiteral("RawData"));
        const QString fresh = folder + QStringLiteral("/fresh.pnk");
        QFile::remove(fresh);
        raw.SaveToFile(fresh);
        EXPECT_EQ(ReadAll(fresh), install.videos[1]);
        EXPECT_EQ(QFile::permissions(fresh) & 0x7777,
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                | QFileDevice::WriteUser);
        for (const QString &target : { existing, link }) {
            SCOPED_TRACE(target.toStdString());
            EXPECT_THROW(raw.SaveToFile(target), EFileError);
        }
        EXPECT_EQ(ReadAll(existing), "keep");
        EXPECT_EQ(ReadAll(victim), "keep");
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

TEST_F(QueryFixture, FileThatCannotBeCreatedIsAnError)
{
    OpenChapter(QStringLiteral("SELECT Title,RawData FROM Chapters WHERE Chapter = :Chapter"), 2);
    EXPECT_THROW(c.query.FieldByName(QStringLiteral("RawData"))
                     .SaveToFile(install.DataPath() + QStringLiteral("/absent/x.pnk")),
        EFileError);
}

TEST_F(QueryFixture, FailedReadRemovesThePartialFile)
{
    // Cut the database inside the big value's overflow chain: the first
    // chunks still read, a later one fails.
    const QString dbFile = install.DataPath() + QStringLiteral("/Penwick2014/EDBDatabase.EDBCat");
    OpenChapter(QStringLiteral("SELECT Title,RawData FROM Chapters WHERE Chapter = :Chapter"), 5);
    const QString target = install.TempPath() + QStringLiteral("/cut.pnk");
    // Overwrite the tail of the file with garbage pages.
    {
        QFile file(dbFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        ASSERT_TRUE(file.resize(size - 3 * Chunk));
    }
    EXPECT_THROW(c.query.FieldByName(QStringLiteral("RawData")).SaveToFile(target), EDatabaseError);
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
