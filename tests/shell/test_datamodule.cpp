/*
 * Tests the data module's start-up against a temporary installation. Constructing the module
 * starts the engine on the common data and temp paths, DataModuleCreate connects the session, and
 * DataModuleDestroy stops both and removes the settings file. The fixture points the common data
 * variable at the installation, re-reads the application paths and sends the application error
 * sink into a message list. Tests then count reports through Application::guard. A parameterised
 * suite breaks the installation in one way per case and checks two things: start-up reports once,
 * and the first chapter fetch reports the same message again.
 */
#include "chapters/ChapterQuery.h"
#include "platform/app/Application.h"
#include "platform/db/DatabaseError.h"
#include "platform/test_db_support.h"
#include "shell/ApplicationInfo.h"
#include "shell/TdmPenwick.h"
#include "support/CaseName.h"

namespace {

// The data module on an installation in a temporary common data folder, with
// the application-level handler's messages recorded.
class DataModuleFixture : public ::testing::Test
{
protected:
    DataModuleFixture()
    {
        // Set before TAppInfo::Initialize so the application paths are derived from the temporary
        // installation's root.
        qputenv("PENWICK_COMMON_APPDATA", install.Root().toLocal8Bit());
        TAppInfo::Initialize();
        Application::setErrorSink(
            [this](const QString &, const QString &message) { messages.append(message); });
    }

    ~DataModuleFixture() override
    {
        // The sink is cleared first because its lambda captures this. The variable is then removed
        // and Initialize re-run so later tests do not see this installation's paths.
        Application::setErrorSink({});
        qunsetenv("PENWICK_COMMON_APPDATA");
        TAppInfo::Initialize();
    }

    QString SettingsFile() const { return install.Root() + QStringLiteral("/penwick.ini"); }

    TestInstallation install;
    QStringList messages;
};

TEST_F(DataModuleFixture, LoginStartedAheadConnectsOnlyWithThePasswordItWasStartedFor)
{
    install.Build();
    // Started ahead of the module while the installation holds its built password, so the create
    // below connects.
    TdmPenwick::StartLoginAhead();
    {
        TdmPenwick dm(SettingsFile());
        EXPECT_TRUE(Application::guard([&] { dm.DataModuleCreate(); }));
        EXPECT_TRUE(dm.PenwickSession.Connected());
    }
    // Started for the right password, then the key file changes: the connect
    // hashes the password it reads and is refused.
    TdmPenwick::StartLoginAhead();
    install.SetKey(QStringLiteral("Session/LoginPassword"), QStringLiteral("wrongpw1"));
    {
        TdmPenwick dm(SettingsFile());
        EXPECT_FALSE(Application::guard([&] { dm.DataModuleCreate(); }));
        EXPECT_FALSE(dm.PenwickSession.Connected());
    }
    // Only the refused connect reports; the first create raised nothing.
    EXPECT_EQ(messages.size(), 1);
    // Nothing there to read: nothing starts and nothing is raised.
    qputenv("PENWICK_COMMON_APPDATA", QByteArray("/nonexistent/penwick"));
    TAppInfo::Initialize();
    EXPECT_NO_THROW(TdmPenwick::StartLoginAhead());
}

TEST_F(DataModuleFixture, StartsOnTheInstallationAndFetchesAChapter)
{
    install.Build();
    TdmPenwick dm(SettingsFile());
    EXPECT_TRUE(dm.PenwickEngine.Active());
    EXPECT_EQ(dm.PenwickEngine.ConfigPath, TAppInfo::CommonDataPath());
    EXPECT_EQ(dm.PenwickEngine.TempTablesPath, TAppInfo::TempPath());

    // The create handler asks for a start again: the engine runs already, so
    // its before-start handler must not run a second time.
    int beforeStartRuns = 0;
    // Hooked after construction, when the engine is already active, so any call could only come
    // from the create handler.
    dm.PenwickEngine.BeforeStart = [&](Engine &) { ++beforeStartRuns; };
    EXPECT_TRUE(Application::guard([&] { dm.DataModuleCreate(); }));
    EXPECT_EQ(beforeStartRuns, 0);
    EXPECT_TRUE(dm.PenwickSession.Connected());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    // Chapter 6 is the sixth built video, index 5 of install.videos, and its title is "Title 6".
    const auto chapter = ChapterQuery::Fetch(dm.PenwickQuery, 6, TAppInfo::TempPath());
    EXPECT_EQ(chapter.Title, QStringLiteral("Title 6"));
    EXPECT_EQ(ReadAll(chapter.FileName), install.videos[5]);

    // Destroying also removes the settings file the module was given, as the last check shows.
    dm.DataModuleDestroy();
    EXPECT_FALSE(dm.PenwickEngine.Active());
    EXPECT_FALSE(dm.PenwickSession.Connected());
    EXPECT_FALSE(QFile::exists(SettingsFile()));
}

TEST_F(DataModuleFixture, EngineThatCannotStartFailsTheConstruction)
{
    // The configuration folder's path names a file: no missing content but
    // a broken setting.
    QFile(TAppInfo::CommonDataPath()).open(QIODevice::WriteOnly);
    try {
        TdmPenwick dm(SettingsFile());
        FAIL() << "constructed";
    } catch (const Exception &e) {
        EXPECT_EQ(e.className(), QStringLiteral("EDatabaseError"));
        EXPECT_TRUE(e.message().contains(TAppInfo::CommonDataPath())) << e.message().toStdString();
    }
    // A failed construction leaves no settings file behind, and the file standing at the folder's
    // path is not turned into a folder.
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_FALSE(QFileInfo(TAppInfo::CommonDataPath()).isDir());
}

// One way to break the installation: the case name, the change made to the installation, and a
// fragment the start-up message must contain.
struct ConnectFailure
{
    const char *name;
    void (*breakIt)(TestInstallation &);
    const char *expected;
};

class DataModuleConnect : public DataModuleFixture,
                          public ::testing::WithParamInterface<ConnectFailure>
{
};

// One message at start-up, the module goes on, and the first chapter query
// connects again and reports again.
TEST_P(DataModuleConnect, ReportsOnceAtStartAndAgainAtTheFirstChapter)
{
    GetParam().breakIt(install);
    TdmPenwick dm(SettingsFile());
    EXPECT_FALSE(Application::guard([&] { dm.DataModuleCreate(); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QLatin1String(GetParam().expected)))
        << messages[0].toStdString();
    EXPECT_FALSE(dm.PenwickSession.Connected());

    EXPECT_FALSE(
        Application::guard([&] { ChapterQuery::Fetch(dm.PenwickQuery, 1, TAppInfo::TempPath()); }));
    ASSERT_EQ(messages.size(), 2);
    // The fetch connects again and fails for the same reason, so its report repeats the first one
    // word for word.
    EXPECT_EQ(messages[1], messages[0]);
    // A failed fetch leaves no chapter file in the temporary folder.
    EXPECT_TRUE(Entries(TAppInfo::TempPath()).isEmpty());
}

// The first two cases leave the installation unbuilt, either with nothing or with only a temp
// folder, and both report the content as not installed. The other cases build it and then remove
// or alter one piece.
INSTANTIATE_TEST_SUITE_P(Failures, DataModuleConnect,
    ::testing::Values(ConnectFailure { "NoDataFolder", [](TestInstallation &) {},
                          "the content is not installed" },
        ConnectFailure { "NoInstallation", [](TestInstallation &i) { QDir().mkpath(i.TempPath()); },
            "the content is not installed" },
        ConnectFailure { "NoTempFolder",
            [](TestInstallation &i) {
                i.Build();
                QDir(i.TempPath()).removeRecursively();
            },
            "The temporary folder" },
        ConnectFailure { "NoConfiguration",
            [](TestInstallation &i) {
                i.Build();
                QFile::remove(i.ConfigFile());
            },
            "does not exist" },
        ConnectFailure { "WrongPassword",
            [](TestInstallation &i) {
                i.Build();
                i.SetKey(QStringLiteral("Session/LoginPassword"), QStringLiteral("abcdefg9"));
            },
            "refused" },
        ConnectFailure { "ForeignSignature",
            [](TestInstallation &i) {
                // Set on the builder before Build so the installation is written with a signature
                // other than the engine's.
                i.builder.Signature = QStringLiteral("another-engine");
                i.Build();
            },
            "another signature" }),
    CaseName());

} // namespace
