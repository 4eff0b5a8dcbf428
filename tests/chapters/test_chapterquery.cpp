#include "chapters/ChapterQuery.h"
#include "platform/db/DatabaseError.h"
#include "platform/test_db_support.h"

#include <QRegularExpression>

namespace {

class ChapterQueryFixture : public ::testing::Test
{
protected:
    ChapterQueryFixture()
        : c((install.Build(), install))
    {
        c.engine.SetActive(true);
    }

    TestInstallation install;
    TestComponents c;
};

TEST_F(ChapterQueryFixture, FetchesTitleAndVideoToANewGuidFile)
{
    const ChapterQuery::Chapter first = ChapterQuery::Fetch(c.query, 3, install.TempPath());
    EXPECT_EQ(first.Title, QStringLiteral("Title 3"));
    const QFileInfo file(first.FileName);
    EXPECT_EQ(file.absolutePath(), QFileInfo(install.TempPath()).absoluteFilePath());
    static const QRegularExpression name(QStringLiteral(
        "^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}\\.pnk$"));
    EXPECT_TRUE(name.match(file.fileName()).hasMatch()) << file.fileName().toStdString();
    EXPECT_EQ(ReadAll(first.FileName), install.videos[2]);
    EXPECT_FALSE(c.query.Active());

    // The same chapter again goes to a file of its own.
    const ChapterQuery::Chapter again = ChapterQuery::Fetch(c.query, 3, install.TempPath());
    EXPECT_NE(again.FileName, first.FileName);
    EXPECT_EQ(Entries(install.TempPath()).size(), 2);
}

TEST_F(ChapterQueryFixture, FailuresLeaveNoFileAndAClosedQuery)
{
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
            ADD_FAILURE() << "fetched";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(each.expected)))
                << e.message().toStdString();
        }
        EXPECT_FALSE(c.query.Active());
        EXPECT_TRUE(Entries(install.TempPath()).isEmpty());
    }
    // The query still works after the failures.
    EXPECT_EQ(ChapterQuery::Fetch(c.query, 8, install.TempPath()).Title, QStringLiteral("Title 8"));
}

} // namespace
