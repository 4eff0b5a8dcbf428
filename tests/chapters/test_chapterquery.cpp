/*
 * Tests ChapterQuery::Fetch against a built test installation. A fixture builds the installation
 * and its components and sets the database engine active; each test then fetches chapters into the
 * installation's temporary folder and checks the title, the file's name, folder and bytes, that
 * the query is left closed, and that failures leave no file. A parameterised suite first rebuilds
 * the chapter table in other declared shapes through SQL, then checks that the video is either
 * streamed into the file or refused as damaged content, using SQLite's memory high-water mark to
 * bound what was held at once.
 */
#include "chapters/ChapterQuery.h"
#include "platform/db/DatabaseError.h"
#include "platform/test_db_support.h"

#include "support/CaseName.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace {

class ChapterQueryFixture : public ::testing::Test
{
protected:
    // The comma operator runs install.Build() and then hands install itself to c's constructor, so
    // the components are made from a built installation; this relies on install being declared
    // before c, since members are initialised in declaration order.
    ChapterQueryFixture()
        : c((install.Build(), install))
    {
        // Fetches in these tests need an active engine; the frame tests switch it off to make a
        // query fail.
        c.engine.SetActive(true);
    }

    TestInstallation install;
    TestComponents c;
};

TEST_F(ChapterQueryFixture, FetchesTitleAndVideoToANewGuidFile)
{
    // Chapters are numbered from 1 and the video list from 0, so chapter 3 has title "Title 3" and
    // the bytes of install.videos[2].
    const ChapterQuery::Chapter first = ChapterQuery::Fetch(c.query, 3, install.TempPath());
    EXPECT_EQ(first.Title, QStringLiteral("Title 3"));
    const QFileInfo file(first.FileName);
    EXPECT_EQ(file.absolutePath(), QFileInfo(install.TempPath()).absoluteFilePath());
    // A braced GUID of lowercase hex in groups of 8-4-4-4-12, then ".pnk"; static, so the pattern
    // is compiled only once.
    static const QRegularExpression name(QStringLiteral(
        "^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}\\.pnk$"));
    EXPECT_TRUE(name.match(file.fileName()).hasMatch()) << file.fileName().toStdString();
    EXPECT_EQ(ReadAll(first.FileName), install.videos[2]);
    // Fetch closes the query on success as well as on failure.
    EXPECT_FALSE(c.query.Active());

    // The same chapter again goes to a file of its own.
    const ChapterQuery::Chapter again = ChapterQuery::Fetch(c.query, 3, install.TempPath());
    EXPECT_NE(again.FileName, first.FileName);
    // Both files are still there, so Fetch deletes no earlier chapter file itself.
    EXPECT_EQ(Entries(install.TempPath()).size(), 2);
}

TEST_F(ChapterQueryFixture, FailuresLeaveNoFileAndAClosedQuery)
{
    // Chapter 9 lies past the eight chapters and chapter 0 before them; a folder that does not
    // exist makes creating the file fail, since Fetch does not create it.
    const struct
    {
        int chapter;
        QString folder;
        const char *expected;
    } cases[] = {
        { 9, install.TempPath(), "Chapter 9 is not in the content database" },
        { 0, install.TempPath(), "Chapter 0 is not in the content database" },
        { 1, install.TempPath() + QStringLiteral("/absent"), "Cannot create file" },
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.chapter);
        try {
            ChapterQuery::Fetch(c.query, each.chapter, each.folder);
            // Reached only when Fetch returned instead of throwing.
            ADD_FAILURE() << "fetched";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(each.expected)))
                << e.message().toStdString();
        }
        // Whatever the failure, the query is closed and no partial file is left, so the fetch of
        // chapter 8 after the loop starts from the same state.
        EXPECT_FALSE(c.query.Active());
        EXPECT_TRUE(Entries(install.TempPath()).isEmpty());
    }
    // The query still works after the failures.
    EXPECT_EQ(ChapterQuery::Fetch(c.query, 8, install.TempPath()).Title, QStringLiteral("Title 8"));
}

// One shape of the chapter table: name labels the case, sql reshapes the table, refused holds the
// expected reason text or is empty.
struct ShapeCase
{
    const char *name;
    // Rebuilds the chapter table in another shape, with the same rows.
    const char *sql;
    // Empty when streamed; else why it is refused.
    const char *refused;
};

// No setup of its own: each test builds its own installation, since the shape must be changed
// before components open it.
class ChapterTableShape : public ::testing::TestWithParam<ShapeCase>
{
};

// However the chapter table is declared, the video is streamed into the
// chapter file or the fetch is refused as damaged content: it is never read
// into memory whole.
TEST_P(ChapterTableShape, StreamsTheVideoOrRefusesTheShape)
{
    // 16 << 20 is 16 MiB; the high-water check below allows under half of it, 8 MiB.
    constexpr int Big = 16 << 20;
    // Big is the second entry, so chapter 2, the one fetched, is the large one.
    TestInstallation install({ 1000, Big, 3000, 4000, 5000, 6000, 7000, 8000 });
    install.Build();
    ChangeContent(install.DataPath(), GetParam().sql);
    TestComponents c(install);
    c.engine.SetActive(true);
    c.session.SetConnected(true);

    // An argument of 1 resets the high-water mark to the current use, so the later read with 0
    // measures only the peak during Fetch.
    sqlite3_memory_highwater(1);
    try {
        const ChapterQuery::Chapter fetched = ChapterQuery::Fetch(c.query, 2, install.TempPath());
        // An empty refused text means this shape must be streamed.
        EXPECT_EQ(*GetParam().refused, '\0') << "fetched";
        EXPECT_EQ(fetched.Title, QStringLiteral("Title 2"));
        // Compared with == inside EXPECT_TRUE so a mismatch does not print both 16 MiB arrays.
        EXPECT_TRUE(ReadAll(fetched.FileName) == install.videos[1]) << "the file differs";
    } catch (const EDatabaseError &e) {
        // The refusal is expected as "is damaged: <reason>." with the case's reason.
        EXPECT_TRUE(e.message().contains(QStringLiteral("is damaged: %1.").arg(GetParam().refused)))
            << e.message().toStdString();
        EXPECT_NE(*GetParam().refused, '\0');
        EXPECT_TRUE(Entries(install.TempPath()).isEmpty());
    }
    // Holding more than 8 MiB at the peak means the 16 MiB value was loaded at once rather than
    // streamed.
    EXPECT_LT(sqlite3_memory_highwater(0), Big / 2) << "the value was read whole";
    EXPECT_FALSE(c.query.Active());
}

// Adjacent literals join into one script: the table is renamed to Store, Chapters is created with
// the new declaration, rows are copied with SELECT source, and Store is dropped; with source "*"
// the columns are copied in their order.
#define PENWICK_RESHAPE(declaration, source)                                                       \
    "ALTER TABLE Chapters RENAME TO Store; CREATE " declaration                                    \
    "; INSERT INTO Chapters SELECT " source " FROM Store; DROP TABLE Store"

// Four declarations are streamed; a WITHOUT ROWID table and a column named _rowid_ are refused as
// not readable in parts, and a view is refused with the reason "string or blob too big".
INSTANTIATE_TEST_SUITE_P(Shapes, ChapterTableShape,
    ::testing::Values(
        ShapeCase { "DeclaredLongBlob",
            PENWICK_RESHAPE("TABLE Chapters (Chapter INTEGER PRIMARY KEY, Title TEXT, "
                            "RawData LONGBLOB)",
                "*"),
            "" },
        ShapeCase { "DeclaredWithoutType",
            PENWICK_RESHAPE("TABLE Chapters (Chapter INTEGER PRIMARY KEY, Title, RawData)", "*"),
            "" },
        ShapeCase { "DeclaredText",
            PENWICK_RESHAPE(
                "TABLE Chapters (Chapter INTEGER PRIMARY KEY, Title TEXT, RawData TEXT)", "*"),
            "" },
        ShapeCase { "KeyNotTheRowId",
            PENWICK_RESHAPE(
                "TABLE Chapters (Chapter INTEGER UNIQUE, Title TEXT, RawData BLOB)", "*"),
            "" },
        ShapeCase { "WithoutRowIds",
            PENWICK_RESHAPE("TABLE Chapters (Chapter INTEGER PRIMARY KEY, Title TEXT, "
                            "RawData BLOB) WITHOUT ROWID",
                "*"),
            "the rows of table Chapters cannot be read in parts" },
        ShapeCase { "RowIdHiddenByAColumn",
            PENWICK_RESHAPE("TABLE Chapters (Chapter INTEGER PRIMARY KEY, Title TEXT, "
                            "RawData BLOB, _rowid_ INTEGER)",
                "Chapter, Title, RawData, 1"),
            "the rows of table Chapters cannot be read in parts" },
        ShapeCase { "View",
            "ALTER TABLE Chapters RENAME TO Store; "
            "CREATE VIEW Chapters AS SELECT Chapter, Title, RawData FROM Store",
            "string or blob too big" }),
    CaseName());

} // namespace
