#include "shell/ApplicationInfo.h"

#include "support/CaseName.h"
#include <QDate>
#include <gtest/gtest.h>

namespace {

struct DataFolderCase
{
    const char *name;
    const char *variable; // nullptr: unset
    const char *commonDataPath;
};

class AppInfoDataFolder : public ::testing::TestWithParam<DataFolderCase>
{
protected:
    // The variable is unset again so that tests running later see the default folder.
    void TearDown() override { qunsetenv("PENWICK_COMMON_APPDATA"); }
};

TEST_P(AppInfoDataFolder, JoinsTheCommonFolderWithTheAppName)
{
    const DataFolderCase &c = GetParam();
    if (c.variable)
        qputenv("PENWICK_COMMON_APPDATA", c.variable);
    else
        qunsetenv("PENWICK_COMMON_APPDATA");
    // The variable is set before Initialize runs. A trailing slash is not doubled, and "/" gives
    // "/Penwick".
    TAppInfo::Initialize();
    EXPECT_EQ(TAppInfo::CommonDataPath(), QString::fromUtf8(c.commonDataPath));
    EXPECT_EQ(TAppInfo::TempPath(), QString::fromUtf8(c.commonDataPath) + "/Temp");
}

INSTANTIATE_TEST_SUITE_P(Folders, AppInfoDataFolder,
    ::testing::Values(DataFolderCase { "Default", nullptr, "/var/lib/Penwick" },
        DataFolderCase { "Overridden", "/srv/data", "/srv/data/Penwick" },
        DataFolderCase { "TrailingSlash", "/srv/data/", "/srv/data/Penwick" },
        DataFolderCase { "EmptyMeansDefault", "", "/var/lib/Penwick" },
        DataFolderCase { "Root", "/", "/Penwick" }),
    CaseName());

TEST(AppInfo, CopyrightCarriesTheYear)
{
    EXPECT_TRUE(TAppInfo::CopyrightForYear(2031).contains("2031"));
    TAppInfo::Initialize();
    EXPECT_TRUE(TAppInfo::Copyright().contains(QString::number(QDate::currentDate().year())));
}

} // namespace
