/*
 * Drives ContentBuilder::Build against a TestInstallation's chapter videos and a target folder,
 * then inspects the file system. A parameterised suite spoils the chapters or the target in one
 * way per case. It expects an EContentError naming the fault, with both the installation root and
 * the target listed exactly as they were. The other tests check a successful build's layout and
 * generated passwords, owner-only or group modes under various umasks, the folders made above the
 * target, and the removal of abandoned work folders. Tests that change the umask put the old mask
 * back straight after the build.
 */
#include "support/CaseName.h"
#include "support/Unprivileged.h"
#include "test_db_support.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <atomic>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One rejected-input case: the name used for the test, a function that breaks the inputs, and a
// substring the error message must contain.
struct BadInput
{
    const char *name;
    // Spoils the input; may prepare the target folder.
    void (*spoil)(TestInstallation &, QList<ContentBuilder::Chapter> &, QString &target);
    const char *expected;
};

class BuilderRejects : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(BuilderRejects, BadInputAndLeavesTheTargetAsItWas)
{
    TestInstallation install;
    QList<ContentBuilder::Chapter> chapters = install.chapters;
    QString target = install.DataPath();
    // The listings are taken after spoil has run. Anything spoil creates is part of the "before"
    // state, and only what Build adds or removes counts.
    GetParam().spoil(install, chapters, target);
    const QStringList rootBefore = Entries(install.Root());
    const QStringList targetBefore = Entries(target);

    try {
        install.builder.Build(target, chapters);
        // Reaching this line means Build returned normally, which is itself a failure for every
        // case here.
        FAIL() << "built";
    } catch (const EContentError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String(GetParam().expected)))
            << e.message().toStdString();
    }
    EXPECT_EQ(Entries(install.Root()), rootBefore);
    EXPECT_EQ(Entries(target), targetBefore);
}

INSTANTIATE_TEST_SUITE_P(Input, BuilderRejects,
    ::testing::Values(BadInput { "SevenChapters",
                          [](TestInstallation &, QList<ContentBuilder::Chapter> &c, QString &) {
                              // The error text shows Build wants exactly eight chapters, so
                              // dropping one gives seven and duplicating one (next case) gives
                              // nine.
                              c.removeLast();
                          },
                          "8 chapters are needed, 7 were given" },
        BadInput { "NineChapters",
            [](TestInstallation &, QList<ContentBuilder::Chapter> &c, QString &) {
                c.append(c[0]);
            },
            "9 were given" },
        BadInput { "MissingFile",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &c, QString &) {
                // Index 4 is chapter 5. The messages number chapters from one.
                c[4].FileName = i.Root() + "/nothing.mp4";
            },
            "chapter 5" },
        BadInput { "FolderForFile",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &c, QString &) {
                c[0].FileName = i.Root();
            },
            "is not a file" },
        BadInput { "EmptyFile",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &c, QString &) {
                // Opening for writing and then dropping the QFile leaves a file of zero bytes.
                QFile(i.Root() + "/empty.bin").open(QIODevice::WriteOnly);
                c[7].FileName = i.Root() + "/empty.bin";
            },
            "is empty" },
        BadInput { "EmptyTitle",
            [](TestInstallation &, QList<ContentBuilder::Chapter> &c, QString &) {
                // A title of blanks only counts as empty, so the title is evidently trimmed before
                // it is checked.
                c[2].Title = QStringLiteral("  ");
            },
            "Chapter 3 has an empty title" },
        BadInput { "TargetWithContent",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &, QString &) {
                // Contrast with FillsAnEmptyTargetFolder: an existing target is accepted only when
                // it is empty.
                QDir().mkpath(i.DataPath());
                QFile(i.DataPath() + "/notes.txt").open(QIODevice::WriteOnly);
            },
            "already exists and is not empty" },
        BadInput { "TargetIsFile",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &, QString &where) {
                QFile(i.DataPath()).open(QIODevice::WriteOnly);
                where = i.DataPath();
            },
            "is an existing file" },
        BadInput { "TargetIsLinkToEmptyFolder",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &, QString &where) {
                QDir().mkpath(i.Root() + "/real");
                // The link points to a real, empty folder. It is refused because it is a link, not
                // because of where it points.
                QFile::link(i.Root() + "/real", i.DataPath());
                where = i.DataPath();
            },
            "is a symbolic link" },
        BadInput { "TargetIsDanglingLink",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &, QString &) {
                QFile::link(i.Root() + "/nowhere", i.DataPath());
            },
            "is a symbolic link" },
        // Missing folders above the target are made only for a build that
        // goes ahead, and taken away again when it fails.
        BadInput { "SevenChaptersIntoMissingFolders",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &c, QString &where) {
                where = i.Root() + "/a/b/Penwick";
                // The target lies two missing folders deep. Build must not leave a or b behind
                // when it refuses the chapter count.
                c.removeLast();
            },
            "7 were given" },
        BadInput { "InterruptedIntoMissingFolders",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &, QString &where) {
                // Static, so the pointer stored in the builder stays valid after the lambda
                // returns. It is already true, so the build is interrupted at its first check.
                static const std::atomic<bool> stop { true };
                where = i.Root() + "/a/b/Penwick";
                i.builder.Interrupted = &stop;
            },
            "Interrupted" },
        BadInput { "FileWhereAFolderIsToBeMade",
            [](TestInstallation &i, QList<ContentBuilder::Chapter> &, QString &where) {
                // A plain file named a sits where the folder a must be made, so a/b cannot be
                // created beneath it.
                QFile(i.Root() + "/a").open(QIODevice::WriteOnly);
                where = i.Root() + "/a/b/Penwick";
            },
            "is not a folder" }),
    CaseName());

// A video its owner may not read is refused by name, and nothing is made.
// Root reads every file, so as root the build runs as an unprivileged user
// who owns the videos and the folder.
TEST(ContentBuilder, UnreadableFileIsRejected)
{
    TestInstallation install;
    // Hands the installation root to the unprivileged user, so that the user owns the videos and
    // the folder.
    Unprivileged::GiveAway(install.Root());
    // Leaves only the owner's write bit on chapter 2's video, so even its owner cannot read it.
    ASSERT_TRUE(QFile::setPermissions(install.chapters[1].FileName, QFileDevice::WriteOwner));
    const QString refusal = Unprivileged::Run([&install]() -> QString {
        try {
            install.Build();
            return QStringLiteral("built");
        } catch (const EContentError &e) {
            return e.message();
        }
    });
    EXPECT_TRUE(
        refusal.startsWith(QStringLiteral("The video of chapter 2, \"%1\", cannot be read: ")
                               .arg(install.chapters[1].FileName)))
        << refusal.toStdString();
    // Not even the target folder is created when one video cannot be read.
    EXPECT_FALSE(QFileInfo::exists(install.DataPath()));
}

TEST(ContentBuilder, FillsAnEmptyTargetFolder)
{
    TestInstallation install;
    // The target exists beforehand but is empty, which Build accepts.
    ASSERT_TRUE(QDir().mkpath(install.DataPath()));
    install.Build();
    EXPECT_EQ(Entries(install.DataPath()),
        (QStringList { "EDBConfig.EDBCfg", "Penwick.key", "Penwick2014", "Temp" }));
    EXPECT_TRUE(Entries(install.TempPath()).isEmpty());
    // No work folder with "building" in its name is left beside the target once the build
    // succeeds.
    EXPECT_EQ(Entries(install.Root()).filter(QStringLiteral("building")), QStringList());

    const KeyFile keys = KeyFile::Read(install.KeyFileName());
    // The encryption password is eleven lowercase letters. The login password is seven lowercase
    // letters followed by one digit.
    EXPECT_TRUE(QRegularExpression("^[a-z]{11}$").match(keys.EncryptionPassword).hasMatch());
    EXPECT_TRUE(QRegularExpression("^[a-z]{7}[0-9]$").match(keys.LoginPassword).hasMatch());
}

// Made under the usual umask of 022, an installation for one user is still
// that user's alone: every folder 0700, every file 0600.
TEST(ContentBuilder, OneUserInstallationIsOwnerOnlyWhateverTheUmask)
{
    TestInstallation install;
    // 022 alone would leave new folders 0755 and files 0644. The checks below show Build sets the
    // modes itself.
    const mode_t saved = ::umask(022);
    install.Build();
    ::umask(saved);

    QStringList paths { install.DataPath() };
    QDirIterator entries(install.DataPath(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (entries.hasNext())
        paths.append(entries.next());
    // The target itself plus five entries below it: the four top-level entries and one more nested
    // inside them.
    EXPECT_EQ(paths.size(), 6) << paths.join(' ').toStdString();
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        struct stat info
        {
        };
        // lstat reads the entry itself, so a link would be checked for its own mode rather than
        // its target's.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, S_ISDIR(info.st_mode) ? 0700u : 0600u);
    }
}

// The folders missing above the target are made, whatever the umask:
// owner-only for one user's installation, open to enter (0755) for a group's,
// whose members must reach it.
TEST(ContentBuilder, MakesTheMissingFoldersAboveTheTarget)
{
    // The process's own effective group, so the builder may give the folders a group this process
    // belongs to.
    const group *own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    struct Case
    {
        const char *name;
        QString group;
        mode_t umask;
        mode_t mode;
    };
    // Each umask alone would give the opposite result: 022 would make folders 0755 and 077 would
    // make them 0700. Only explicit modes pass both cases.
    const Case cases[] = {
        { "one user", QString(), 022, 0700 },
        { "group", QString::fromLocal8Bit(own->gr_name), 077, 0755 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestInstallation install;
        // An empty group means a one-user installation. A group name makes it shared.
        install.builder.Group = c.group;
        const QString target = install.Root() + "/penwick-data/home/Penwick";
        const mode_t saved = ::umask(c.umask);
        EXPECT_NO_THROW(install.builder.Build(target, install.chapters));
        ::umask(saved);
        EXPECT_EQ(Entries(target),
            (QStringList { "EDBConfig.EDBCfg", "Penwick.key", "Penwick2014", "Temp" }));
        // Both folders above the target were missing and are made by Build. The target itself is
        // covered by the owner-only test.
        for (const char *folder : { "/penwick-data", "/penwick-data/home" }) {
            SCOPED_TRACE(folder);
            struct stat info
            {
            };
            ASSERT_EQ(::lstat(QFile::encodeName(install.Root() + folder).constData(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, c.mode);
        }
    }
}

} // namespace

namespace {

// A work folder that nobody holds was left by a killed run and goes; one
// whose build still runs (it is locked) stays, as does anything else.
TEST(ContentBuilder, RemovesStaleWorkFoldersOfItsTargetOnly)
{
    TestInstallation install;
    QDir root(install.Root());
    for (const char *name :
        { ".Penwick.building-stale1", ".Penwick.building-running", ".Other.building-stale2" }) {
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(name) + "/Penwick2014"));
        QFile(root.filePath(QString::fromLatin1(name) + "/Penwick2014/EDBDatabase.EDBCat"))
            .open(QIODevice::WriteOnly);
    }
    // Holds the lock on the running work folder through the build. While it is held, Build must
    // treat that folder as in use.
    const int running = ContentBuilder::LockWorkFolder(root.filePath(".Penwick.building-running"));
    ASSERT_GE(running, 0);
    install.Build();
    ::close(running);
    // Only .Penwick.building-stale1 is gone. The locked one stays, and so does the one that
    // belongs to the target Other.
    EXPECT_EQ(Entries(install.Root()).filter("building"),
        (QStringList { ".Other.building-stale2", ".Penwick.building-running" }));
}

} // namespace
