/*
 * Tests how Engine starts and stops. The BeforeStart handler sets ConfigPath and TempTablesPath,
 * SetActive(true) runs it and checks those folders, and a session, database and query from
 * TestComponents work through the running engine. Paths that exist but are files, or an empty
 * configuration path, stop the start with an EDatabaseError. Folders that are simply absent let it
 * start and leave the failure to the session's connect. Other tests cover how often the handler
 * runs, that its exception leaves the engine stopped, and that stopping closes everything opened
 * through it.
 */
#include "platform/db/DatabaseError.h"
#include "support/CaseName.h"
#include "test_db_support.h"

namespace {

// One refused start: a case name, a function that replaces the configuration or temporary path,
// and a substring the error must contain.
struct StartCase
{
    const char *name;
    // Changes the folders the before-start handler sets.
    void (*breakFolders)(const TestInstallation &, QString &config, QString &temp);
    const char *expected;
};

class EngineStart : public ::testing::TestWithParam<StartCase>
{
};

TEST_P(EngineStart, RefusesToStartWithoutItsFoldersAndOpensNoFile)
{
    TestInstallation install;
    install.Build();
    QString config = install.DataPath();
    QString temp = install.TempPath();
    // Runs after the build, so the files it points the paths at already exist.
    GetParam().breakFolders(install, config, temp);
    const QStringList before = Entries(install.DataPath());

    Engine engine;
    engine.Signature = ContentNames::Signature;
    // The lambda captures config and temp by reference, so it reads the values as breakFolders
    // left them.
    engine.BeforeStart = [&](Engine &sender) {
        sender.ConfigPath = config;
        sender.TempTablesPath = temp;
    };
    try {
        engine.SetActive(true);
        FAIL() << "the engine started";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String(GetParam().expected)))
            << e.message().toStdString();
    }
    EXPECT_FALSE(engine.Active());
    // The data folder must list the same entries as before the attempt, so a refused start creates
    // no file.
    EXPECT_EQ(Entries(install.DataPath()), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, EngineStart,
    ::testing::Values(
        StartCase { "ConfigFolderIsFile",
            [](const TestInstallation &i, QString &c, QString &) { c = i.ConfigFile(); },
            "is not a folder" },
        StartCase { "EmptyConfigFolder",
            [](const TestInstallation &, QString &c, QString &) { c.clear(); },
            "no configuration folder" },
        StartCase { "TempFolderIsFile",
            [](const TestInstallation &i, QString &, QString &temp) { temp = i.KeyFileName(); },
            "is not a folder" }),
    CaseName());

// A missing folder is no broken engine: starting opens no file, and the
// session that needs the folder reports it.
TEST(Engine, StartsWithoutItsFoldersAndTheSessionReportsThem)
{
    struct Case
    {
        const char *config;
        const char *temp;
        const char *expected;
    };
    // The first case's configuration folder does not exist. The second has the built folder, but
    // its temporary folder does not exist.
    const Case cases[] = {
        { "/absent", "/absent/Temp", "the content is not installed" },
        { "/Penwick", "/Penwick/none", "The temporary folder" },
    };
    for (const Case &c : cases) {
        TestInstallation install;
        install.Build();
        TestComponents components(install);
        components.engine.BeforeStart = [&](Engine &sender) {
            sender.ConfigPath = install.Root() + QLatin1String(c.config);
            sender.TempTablesPath = install.Root() + QLatin1String(c.temp);
        };
        // Reads the key file from RunningConfigPath, the path the engine actually started with.
        components.session.BeforeConnect = [&](Session &sender) {
            const KeyFile keys = KeyFile::Read(
                sender.SessionEngine().RunningConfigPath() + QStringLiteral("/Penwick.key"));
            sender.SessionEngine().EncryptionPassword = keys.EncryptionPassword;
            sender.LoginPassword = keys.LoginPassword;
        };
        const QStringList before = Entries(install.Root());
        components.engine.SetActive(true);
        // Starting succeeds with missing folders, unlike the refused cases above, and creates
        // nothing under the root.
        EXPECT_TRUE(components.engine.Active()) << c.config;
        EXPECT_EQ(Entries(install.Root()), before) << c.config;
        try {
            components.session.SetConnected(true);
            ADD_FAILURE() << "connected with " << c.config << " " << c.temp;
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.expected)))
                << e.message().toStdString();
        }
        EXPECT_FALSE(components.session.Connected());
        // The failed connect must not create the missing temporary folder either.
        EXPECT_FALSE(QFileInfo::exists(install.Root() + QLatin1String(c.temp)));
    }
}

TEST(Engine, BeforeStartRunsOncePerStart)
{
    TestInstallation install;
    install.Build();
    TestComponents c(install);
    int runs = 0;
    // Keeps the handler TestComponents installed so the counting wrapper can still set the
    // folders.
    auto setFolders = c.engine.BeforeStart;
    c.engine.BeforeStart = [&](Engine &sender) {
        ++runs;
        setFolders(sender);
    };
    c.engine.SetActive(true);
    // A second SetActive(true) on a running engine does not run the handler again.
    c.engine.SetActive(true);
    EXPECT_EQ(runs, 1);
    c.engine.SetActive(false);
    // Stopping and starting again counts as a new start, so runs reaches 2.
    c.engine.SetActive(true);
    EXPECT_EQ(runs, 2);
}

TEST(Engine, FailingBeforeStartLeavesItStopped)
{
    Engine engine;
    engine.BeforeStart = [](Engine &) { throw EFileError(QStringLiteral("no folders")); };
    // The handler's own exception type reaches the caller unchanged, and the engine stays
    // inactive.
    EXPECT_THROW(engine.SetActive(true), EFileError);
    EXPECT_FALSE(engine.Active());
}

TEST(Engine, StopClosesSessionsDatabasesAndQueries)
{
    TestInstallation install;
    install.Build();
    TestComponents c(install);
    c.engine.SetActive(true);
    c.query.SQL = QStringList { QStringLiteral("SELECT Title FROM Chapters") };
    // Opening the query connects the session and the database as well, as the two assertions that
    // follow show.
    c.query.Open();
    ASSERT_TRUE(c.session.Connected());
    ASSERT_TRUE(c.database.Connected());

    // Stopping the engine alone must close the query, the database and the session that depend on
    // it.
    c.engine.SetActive(false);
    EXPECT_FALSE(c.query.Active());
    EXPECT_FALSE(c.database.Connected());
    EXPECT_FALSE(c.session.Connected());
}

} // namespace
