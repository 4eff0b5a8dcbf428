/*
 * Runs the content builder tool as a child process in a throwaway folder and checks how it reads
 * its arguments, refuses bad targets and cleans up after signals. BuilderRun prepares each run's
 * folder: a 5000-byte video file, a bin folder holding an ffmpeg script that records its process
 * id and then sleeps, and a tmp folder. Start puts bin first on PATH and points TMPDIR at tmp so
 * that the tool finds both. Each test then checks the exit code, the output, any leftover work
 * folders and the chapter titles in the installed SQLite catalogue. The argument and signal cases
 * are tables fed to gtest parameterised suites and named through CaseName.
 */
#include "platform/db/ContentBuilder.h"
#include "platform/db/KeyFile.h"
#include "support/CaseName.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

// Path of the tool under test, set at build time by a macro; every run starts it unless another
// program is passed in.
const QString Tool = QStringLiteral(PENWICK_CONTENT_TOOL);

// A work folder with eight small videos, a stand-in ffmpeg that notes each
// run and then waits, and a temporary folder of its own for the builder.
class BuilderRun
{
public:
    // The EXPECT checks here record a failure but let construction go on, so a broken setup shows
    // up as failing checks later rather than stopping the test.
    BuilderRun()
    {
        QDir root(m_root.path());
        root.mkdir(QStringLiteral("bin"));
        root.mkdir(QStringLiteral("tmp"));
        QFile video(root.filePath(QStringLiteral("video.bin")));
        EXPECT_TRUE(video.open(QIODevice::WriteOnly));
        video.write(QByteArray(5000, 'v'));
        const QString ffmpeg = root.filePath(QStringLiteral("bin/ffmpeg"));
        QFile script(ffmpeg);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends the shell's own pid to ffmpeg-ran, one folder above bin, and then
        // execs sleep, so that pid stays the sleeping process. The file's existence shows the tool
        // reached video making, and the sleep keeps the tool busy long enough to be signalled.
        script.write("#!/bin/sh\necho $$ >> \"$(dirname \"$0\")/../ffmpeg-ran\"\nexec sleep 60\n");
        script.close();
        // PATH lookup can run the script only with the owner's execute bit set.
        QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Root() const { return m_root.path(); }
    QString Path(const QString &name) const { return m_root.filePath(name); }
    // The process id of the stand-in ffmpeg's first run.
    pid_t FfmpegPid() const
    {
        QFile file(Path(QStringLiteral("ffmpeg-ran")));
        // Only the first line is read, so after several runs this is the earliest pid; a missing
        // file or unreadable text gives 0.
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readLine().trimmed().toInt()) : 0;
    }
    QString Target() const { return Path(QStringLiteral("Penwick")); }
    QString TempFolder() const { return Path(QStringLiteral("tmp")); }
    bool FfmpegRan() const { return QFile::exists(Path(QStringLiteral("ffmpeg-ran"))); }

    // Eight video and title pairs, with chosen titles.
    QStringList Pairs(const QStringList &titles = {}) const
    {
        QStringList pairs;
        // Every pair names the same video file. Missing titles fall back to Title n, counting from
        // 1, so Pairs({"-h"}) gives -h, Title 2 … Title 8.
        for (int i = 0; i < 8; ++i) {
            pairs << Path(QStringLiteral("video.bin"))
                  << (i < titles.size() ? titles[i] : QStringLiteral("Title %1").arg(i + 1));
        }
        return pairs;
    }

    void Start(QProcess &process, const QStringList &arguments, const QString &program = Tool) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // bin goes first so that its ffmpeg is found before any other on the system.
        env.insert(QStringLiteral("PATH"),
            Path(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        // Through TMPDIR the builder's temporary entries land in tmp, where WorkFolders can count
        // what is left.
        env.insert(QStringLiteral("TMPDIR"), TempFolder());
        process.setProcessEnvironment(env);
        process.start(program, arguments);
    }

    struct Result
    {
        int code = -1;
        QString out;
        QString err;
    };

    Result Run(const QStringList &arguments, const QString &program = Tool) const
    {
        QProcess process;
        Start(process, arguments, program);
        // After 60 seconds the run counts as hung: it is killed, given 5 seconds to be reaped, and
        // the test is marked failed.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            ADD_FAILURE() << "the builder did not end";
        }
        // A crash or a kill reports -1, so only a normal exit can match an expected exit code.
        return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError()) };
    }

    // Every entry beside the target and in the builder's temporary folder
    // that a build leaves when it does not finish.
    QStringList WorkFolders() const
    {
        // Hidden entries are listed because the building folder beside the target starts with a
        // dot; in tmp, any entry at all counts.
        QStringList found = QDir(m_root.path())
                                .entryList({ QStringLiteral(".Penwick.building-*") },
                                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        found
            += QDir(TempFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        return found;
    }

    QStringList Titles(const QString &target) const
    {
        QStringList titles;
        sqlite3 *db = nullptr;
        const QByteArray file
            = QFile::encodeName(target + QStringLiteral("/Penwick2014/EDBDatabase.EDBCat"));
        // The catalogue is opened read-only. If it is missing the list stays empty, and
        // sqlite3_close below takes the handle whether or not the open succeeded.
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(
                db, "SELECT Title FROM Chapters ORDER BY Chapter", -1, &stmt, nullptr);
            // A failed prepare leaves stmt null, which the loop checks first. Titles come in
            // chapter order, so the list compares directly with a case's expected titles.
            while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
                titles << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return titles;
    }

private:
    QTemporaryDir m_root;
};

// One row of the argument table: a name for CaseName, the arguments, the expected exit code, text
// expected in either stream, and, when not null, a folder relative to the run's root whose titles
// are read.
struct ArgumentCase
{
    const char *name;
    // The arguments, given the run's folder.
    QStringList (*arguments)(const BuilderRun &);
    int code;
    const char *output; // in stdout or stderr
    // Where an installation is made (in the run's folder), with its titles.
    const char *installedAt;
    QStringList titles;
};

class BuilderArguments : public ::testing::TestWithParam<ArgumentCase>
{
};

// Every case must end without starting ffmpeg and leave no work folders. Cases with no installedAt
// must also leave no configuration file in the target.
TEST_P(BuilderArguments, AreReadAsOptionsThenTargetThenPairs)
{
    BuilderRun run;
    const ArgumentCase &c = GetParam();
    const BuilderRun::Result result = run.Run(c.arguments(run));
    EXPECT_EQ(result.code, c.code) << result.err.toStdString();
    EXPECT_TRUE((result.out + result.err).contains(QString::fromUtf8(c.output)))
        << (result.out + result.err).toStdString();
    EXPECT_FALSE(run.FfmpegRan());
    EXPECT_TRUE(run.WorkFolders().isEmpty()) << run.WorkFolders().join(' ').toStdString();
    if (!c.installedAt) {
        EXPECT_FALSE(QFileInfo::exists(run.Target() + QStringLiteral("/EDBConfig.EDBCfg")));
        return;
    }
    EXPECT_EQ(run.Titles(run.Path(QString::fromUtf8(c.installedAt))), c.titles);
}

// The titles Pairs gives when none are chosen, used to compare installed catalogues.
const QStringList Numbered { "Title 1", "Title 2", "Title 3", "Title 4", "Title 5", "Title 6",
    "Title 7", "Title 8" };

// The list is taken by value, so Numbered itself is never changed.
QStringList Replace(QStringList titles, int index, const QString &title)
{
    titles[index] = title;
    return titles;
}

INSTANTIATE_TEST_SUITE_P(Cases, BuilderArguments,
    ::testing::Values(
        ArgumentCase { "ShortHelp", [](const BuilderRun &) { return QStringList { "-h" }; }, 0,
            "Usage: penwick-content", nullptr, {} },
        ArgumentCase { "HelpNamesTheGroupSetUp",
            [](const BuilderRun &) { return QStringList { "--help" }; }, 0, "usermod -aG", nullptr,
            {} },
        ArgumentCase { "NothingGiven", [](const BuilderRun &) { return QStringList {}; }, 2,
            "no target folder given", nullptr, {} },
        ArgumentCase { "UnknownOption",
            [](const BuilderRun &r) {
                // The unknown option comes before the target, where options are read, so it is
                // rejected with exit code 2.
                return QStringList { "--fast", r.Target() } + r.Pairs();
            },
            2, "unknown option --fast", nullptr, {} },
        ArgumentCase { "TitleLooksLikeHelp",
            [](const BuilderRun &r) { return QStringList { r.Target() } + r.Pairs({ "-h" }); }, 0,
            "Content installed", "Penwick", Replace(Numbered, 0, "-h") },
        ArgumentCase { "TitlesLookLikeOptions",
            [](const BuilderRun &r) {
                // Arguments after the target are read only as video and title pairs, so titles
                // that look like options are installed unchanged.
                return QStringList { r.Target() }
                + r.Pairs({ "Intro", "--demo", "-- Summary --", "--", "--group" });
            },
            0, "Content installed", "Penwick",
            QStringList { "Intro", "--demo", "-- Summary --", "--", "--group", "Title 6", "Title 7",
                "Title 8" } },
        ArgumentCase { "TargetInFoldersStillToBeMade",
            [](const BuilderRun &r) {
                // None of the folders above the target exist yet; the build must create them.
                return QStringList { r.Path("penwick-data/home/Penwick") } + r.Pairs();
            },
            0, "Content installed", "penwick-data/home/Penwick", Numbered },
        ArgumentCase { "DashDashBeforeADashTarget",
            [](const BuilderRun &r) {
                // The -- ends the options, so a target starting with a dash is taken as the
                // target.
                return QStringList { "--", r.Path("-Penwick") } + r.Pairs();
            },
            0, "Content installed", "-Penwick", Numbered },
        ArgumentCase { "OptionAfterTheTarget",
            [](const BuilderRun &r) {
                // After the target, --demo counts as a video with no title, which gives the
                // pairing error rather than demo mode.
                return QStringList { r.Target(), "--demo" };
            },
            2, "every video needs a title", nullptr, {} },
        ArgumentCase { "DemoWithVideos",
            [](const BuilderRun &r) {
                return QStringList { "--demo", r.Target() } + r.Pairs();
            },
            2, "--demo takes no videos", nullptr, {} },
        ArgumentCase { "GroupWithoutName",
            [](const BuilderRun &) { return QStringList { "--group" }; }, 2,
            "--group needs a group name", nullptr, {} },
        ArgumentCase { "EmptyGroupName",
            [](const BuilderRun &r) {
                // An empty value after = is refused like a missing group name.
                return QStringList { "--group=", r.Target() } + r.Pairs();
            },
            2, "--group needs a group name", nullptr, {} },
        ArgumentCase { "UnknownGroup",
            [](const BuilderRun &r) {
                return QStringList { "--group", "no-such-penwick-group", "--demo", r.Target() };
            },
            1, "groupadd no-such-penwick-group", nullptr, {} },
        ArgumentCase { "TargetIsEmptyFile",
            [](const BuilderRun &r) {
                // An empty file left at the target path is enough for the refusal.
                QFile(r.Target()).open(QIODevice::WriteOnly);
                return QStringList { "--demo", r.Target() };
            },
            1, "is an existing file", nullptr, {} },
        ArgumentCase { "TargetIsSymlink",
            [](const BuilderRun &r) {
                QDir().mkdir(r.Path("real"));
                // The link points at a real, empty folder, so only its being a link can cause the
                // refusal.
                QFile::link(r.Path("real"), r.Target());
                return QStringList { "--demo", r.Target() };
            },
            1, "is a symbolic link", nullptr, {} },
        ArgumentCase { "TargetHasContent",
            [](const BuilderRun &r) {
                QDir().mkdir(r.Target());
                QFile(r.Target() + "/notes").open(QIODevice::WriteOnly);
                return QStringList { "--demo", r.Target() };
            },
            1, "already exists and is not empty", nullptr, {} }),
    CaseName());

// Runs the demo build into `below` under a folder the builder cannot write
// to, as an ordinary user when the tests run as root, so the folder is closed
// to it either way.
void refuseClosedParent(const QString &below)
{
    BuilderRun run;
    const QString parent = run.Path("closed");
    QDir().mkdir(parent);
    QStringList arguments { "--demo", parent + below };
    QString program = Tool;
    // When the tests run as root, mode bits alone would not stop writing, so the tool runs through
    // setpriv as another user. The copy, the run folder and tmp get read and execute for others so
    // that user can reach them.
    if (Unprivileged::AsRoot()) {
        // A copy of the tool where "nobody" can run it, wherever the build lies.
        const QString tool = run.Path("penwick-content");
        ASSERT_TRUE(QFile::copy(Tool, tool));
        QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOther | QFile::ReadOther);
        arguments.prepend(tool);
        arguments = Unprivileged::SetprivOptions() + arguments;
        program = QStringLiteral("setpriv");
        QFile::setPermissions(
            run.Root(), QFile::permissions(run.Root()) | QFile::ExeOther | QFile::ReadOther);
        QFile::setPermissions(run.TempFolder(),
            QFile::permissions(run.TempFolder()) | QFile::ExeOther | QFile::ReadOther);
    } else {
        // Read and execute without write closes the folder to the user who owns it.
        QFile::setPermissions(parent, QFile::ReadOwner | QFile::ExeOwner);
    }
    const BuilderRun::Result result = run.Run(arguments, program);
    // Write access is given back so that the temporary folder can be removed afterwards.
    QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.code, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String("cannot be written")))
        << result.err.toStdString();
    EXPECT_FALSE(run.FfmpegRan());
    // An empty parent shows that nothing, not even a folder still to be made, was created before
    // the refusal.
    EXPECT_TRUE(QDir(parent).isEmpty());
}

// A folder that cannot be written is refused, as the target's parent or above
// folders still to be made, before any video is made.
TEST(BuilderTarget, UnwritableParentIsRefusedBeforeAnyVideo)
{
    // The first entry checks the target's direct parent; the second checks a closed folder two
    // levels up.
    for (const char *below : { "/Penwick", "/penwick-data/Penwick" }) {
        SCOPED_TRACE(below);
        refuseClosedParent(QString::fromLatin1(below));
    }
}

// Waits up to 20 seconds for a condition.
bool WaitFor(const std::function<bool()> &condition)
{
    // The condition is polled every 20 ms; the function returns false once more than 20 seconds
    // pass without it holding.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

struct InterruptCase
{
    const char *name;
    int signal;
};

class BuilderInterrupted : public ::testing::TestWithParam<InterruptCase>
{
};

// Stopped while it makes its first video: the work folders beside the target
// and under the temporary folder are removed, and the run ends by the signal.
// A killed run cannot clean up; the next run removes what it left.
TEST_P(BuilderInterrupted, RemovesItsWorkFolders)
{
    BuilderRun run;
    QProcess process;
    run.Start(process, { "--demo", run.Target() });
    ASSERT_TRUE(WaitFor([&] { return run.FfmpegRan(); })) << "ffmpeg never ran";
    // Two entries are expected: the building folder beside the target and one entry in tmp.
    EXPECT_EQ(run.WorkFolders().size(), 2) << run.WorkFolders().join(' ').toStdString();

    ::kill(pid_t(process.processId()), GetParam().signal);
    ASSERT_TRUE(process.waitForFinished(20000)) << "the builder did not stop";
    // CrashExit is how QProcess reports an end by a signal rather than a normal exit.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(QFileInfo::exists(run.Target()));
    // SIGINT and SIGTERM can be caught, so the builder must remove both work folders and print
    // interrupted; SIGKILL cannot be caught, and the folders stay.
    if (GetParam().signal != SIGKILL) {
        EXPECT_TRUE(run.WorkFolders().isEmpty()) << run.WorkFolders().join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains("interrupted"));
        return;
    }
    EXPECT_EQ(run.WorkFolders().size(), 2);
    // The stand-in ffmpeg of the killed run is ended by hand.
    if (const pid_t ffmpeg = run.FfmpegPid(); ffmpeg > 0)
        ::kill(ffmpeg, SIGKILL);
    // A full build in the same folder must succeed and clear away the building folder that the
    // killed run left.
    const BuilderRun::Result later = run.Run(QStringList { run.Target() } + run.Pairs());
    EXPECT_EQ(later.code, 0) << later.err.toStdString();
    // Only the building folders beside the target are checked here; entries in tmp are not
    // counted.
    EXPECT_EQ(run.WorkFolders().filter(QStringLiteral(".Penwick.building-")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Signals, BuilderInterrupted,
    ::testing::Values(InterruptCase { "Interrupt", SIGINT }, InterruptCase { "Terminate", SIGTERM },
        InterruptCase { "Kill", SIGKILL }),
    CaseName());

} // namespace
