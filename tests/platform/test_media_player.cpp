// The video player on libmpv: state, posted events, seeking, failures.
#include "platform/app/Application.h"
#include "platform/media/VideoDisplay.h"
#include "platform/media/VideoPlayer.h"
#include "support/TestVideos.h"
#include "test_media_support.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Upper bound in milliseconds for every wait on mpv in this suite.
constexpr int kWaitMs = 8000;

// Runs the event loop for `ms` milliseconds.
void spin(int ms)
{
    // qWait keeps processing events, so player events posted meanwhile are delivered, unlike with
    // a plain sleep.
    QTest::qWait(ms);
}

// The suite shares one default clip and one short clip. Each test gets a fresh player whose
// handlers only count events or collect failure messages. Gtest makes a new fixture object for
// every test, so every counter starts at zero.
class MediaPlayerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("PENWICK_AUDIO_OUTPUT", "null");
        folder = new QTemporaryDir;
        clip = TestVideos::Make(folder->path(), QStringLiteral("clip.mp4"));
        // 0.6 s at 25 fps is 15 frames, so its end comes well within kWaitMs.
        shortClip = TestVideos::Make(
            folder->path(), QStringLiteral("short.mp4"), { .seconds = 0.6, .fps = 25 });
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(clip.isEmpty());
        ASSERT_FALSE(shortClip.isEmpty());
        player = std::make_unique<VideoPlayer>();
        player->OnStarted = [this](QObject *) { ++starts; };
        player->OnStartFailed = [this](QObject *, const EVideoPlayerError &error) {
            failures << error.message();
            // The error given to the handler must report EVideoPlayerError as its class name.
            EXPECT_EQ(error.className(), QStringLiteral("EVideoPlayerError"));
        };
        player->OnStop = [this](QObject *) { ++stops; };
        player->OnReset = [this](QObject *) { ++resets; };
        player->OnProgress
            = [this](QObject *, std::int64_t, std::int64_t, std::int64_t) { ++progresses; };
    }

    // Starts `file`, paused when asked, and lets the event loop run until
    // its start is reported: true when it plays.
    bool start(const QString &file, bool paused = false)
    {
        player->SetFileName(file);
        player->SetPaused(paused);
        // starts grows over a whole test, so success is judged against its value before this call.
        const int before = starts;
        // Cleared so that a failure from an earlier start can neither end the wait below nor show
        // up in refusal.
        failures.clear();
        player->Start();
        // The wait ends on either outcome: a start report or a failure message.
        if (!QTest::qWaitFor([&] { return starts > before || !failures.isEmpty(); }, kWaitMs))
            ADD_FAILURE() << "no start reported for " << file.toStdString();
        // A start report alone is not enough; the player must also be Enabled.
        return starts > before && player->Enabled();
    }

    // Starts `file` and returns the message of its refusal (empty when it plays).
    QString refusal(const QString &file)
    {
        // The result is ignored: a refused file shows up in failures instead.
        start(file);
        // A file that plays leaves failures empty, so the joined message is empty too.
        return failures.join(QLatin1Char('\n'));
    }

    static inline QTemporaryDir *folder = nullptr;
    static inline QString clip;
    static inline QString shortClip;
    std::unique_ptr<VideoPlayer> player;
    int starts = 0;
    QStringList failures;
    int stops = 0;
    int resets = 0;
    int progresses = 0;
};

TEST_F(MediaPlayerTest, StopIsPostedOnceAndOnlyForARunningPlayer)
{
    // A fresh player does not run, so Stop and Close here must post nothing.
    EXPECT_FALSE(player->Enabled());
    player->Stop();
    player->Close();
    // Delivers anything already posted, so the zero count covers queued events as well as direct
    // calls.
    QCoreApplication::processEvents();
    EXPECT_EQ(stops, 0) << "a player that does not run raises no stop event";

    ASSERT_TRUE(start(clip));
    EXPECT_TRUE(player->Enabled());
    // Open and Enabled are both true while a started player runs, and both go false on Stop.
    EXPECT_TRUE(player->Open());
    EXPECT_FALSE(player->Paused());

    player->Stop();
    EXPECT_FALSE(player->Enabled());
    EXPECT_FALSE(player->Open());
    EXPECT_EQ(stops, 0) << "the stop event runs later, not inside Stop";
    player->Close(); // already closed: nothing more
    EXPECT_TRUE(QTest::qWaitFor([&] { return stops > 0; }, kWaitMs));
    // Extra time after the first stop event, to catch a second one caused by Close or by a
    // duplicate post.
    spin(200);
    EXPECT_EQ(stops, 1);
}

// A start given up by Stop (or Close) reports nothing: neither its start,
// nor its failure, nor a stop; so does one replaced by a new start.
TEST_F(MediaPlayerTest, AStartGivenUpReportsNothing)
{
    // A container with no picture stream. The loop pairs it with the playable clip and with a
    // missing path, so a start given up on the way to success and on either failure path is
    // covered.
    const QString pictureless
        = TestVideos::MakePictureless(folder->path(), QStringLiteral("pictureless.mkv"));
    for (const QString &file : { clip, pictureless, QStringLiteral("/nonexistent/file.mp4") }) {
        SCOPED_TRACE(file.toStdString());
        player->SetFileName(file);
        player->Start();
        EXPECT_FALSE(player->Enabled()) << "it runs from its first picture on";
        player->Stop();
        // A full second lets any late start, failure or stop event arrive before the counts are
        // read.
        spin(1000);
        EXPECT_EQ(starts, 0);
        EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
        EXPECT_EQ(stops, 0);
        EXPECT_FALSE(player->Enabled());
    }
    // Started without waiting, then replaced below by the clip before it can report its failure.
    player->SetFileName(pictureless);
    player->Start();
    ASSERT_TRUE(start(clip));
    // Long enough for the replaced pictureless start to have reported a failure, had it not been
    // dropped.
    spin(1500);
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(player->Enabled());
}

TEST_F(MediaPlayerTest, PauseHoldsThePositionAndResumeGoesOn)
{
    ASSERT_TRUE(start(clip));
    // 2,000,000 units is 0.2 s of playback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->CurrentTime() > 2'000'000; }, kWaitMs))
        << "playback advances with no display connected";
    player->Pause();
    EXPECT_TRUE(player->Paused());
    // Lets the pause settle before the held time is read.
    spin(100);
    const std::int64_t held = player->CurrentTime();
    spin(300);
    // The same time after 300 ms shows the position does not move while paused.
    EXPECT_EQ(player->CurrentTime(), held);
    EXPECT_TRUE(player->Enabled()) << "a paused player still runs";

    player->Resume();
    EXPECT_FALSE(player->Paused());
    // held + 1,000,000 is 0.1 s of further playback.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->CurrentTime() > held + 1'000'000; }, kWaitMs));
    EXPECT_GT(progresses, 0);
}

TEST_F(MediaPlayerTest, StartsPausedWhenPausedIsSetAndReplaysFromTheBeginning)
{
    ASSERT_TRUE(start(clip, true));
    spin(300);
    EXPECT_TRUE(player->Paused());
    // Paused from the start, the time stays at exactly 0 instead of advancing a few frames.
    EXPECT_EQ(player->CurrentTime(), 0);

    player->Resume();
    // 3,000,000 units is 0.3 s played before the restart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->CurrentTime() > 3'000'000; }, kWaitMs));
    // Start on a running player: from the beginning again, with no stop event.
    ASSERT_TRUE(start(clip, true));
    // Under 0.1 s means the new start began near the beginning, not at the earlier position.
    EXPECT_LT(player->CurrentTime(), 1'000'000);
    spin(200);
    // Restarting a running player does not count as a stop.
    EXPECT_EQ(stops, 0);
}

TEST_F(MediaPlayerTest, ClearedHandlersNeverRunEvenForQueuedEvents)
{
    ASSERT_TRUE(start(clip));
    ASSERT_TRUE(QTest::qWaitFor([&] { return progresses > 0; }, kWaitMs));
    // One pass reads mpv's news and posts a progress event for the next pass.
    QThread::msleep(200);
    QCoreApplication::processEvents();
    // Cleared while the progress event posted by that pass is still queued; its handler must not
    // run on delivery.
    player->OnProgress = nullptr;
    const int progressesBefore = progresses;
    player->Stop();
    // Cleared after Stop has posted its event, so the queued stop event must find no handler.
    player->OnStop = nullptr;
    spin(300);
    EXPECT_EQ(progresses, progressesBefore);
    EXPECT_EQ(stops, 0);
}

TEST_F(MediaPlayerTest, NoProgressArrivesAfterAStop)
{
    ASSERT_TRUE(start(clip));
    ASSERT_TRUE(QTest::qWaitFor([&] { return progresses > 0; }, kWaitMs));
    // One pass reads mpv's news and posts a progress event for the next pass.
    QThread::msleep(200);
    QCoreApplication::processEvents();
    // Stop comes right after a progress event was queued, and that event must be dropped.
    player->Stop();
    // Read after Stop, so only a progress event delivered after the stop could raise the count.
    const int progressesBefore = progresses;
    EXPECT_TRUE(QTest::qWaitFor([&] { return stops > 0; }, kWaitMs));
    spin(300);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(progresses, progressesBefore);
}

TEST_F(MediaPlayerTest, FailureInAHandlerGoesToTheApplicationHandler)
{
    QStringList shown;
    // Replaces the application's error display with a collector, so the test sees what reaches it.
    Application::setErrorSink([&](const QString &, const QString &message) { shown << message; });
    // Throws from the stop handler, which runs later from the event loop, not inside Stop.
    player->OnStop = [](QObject *) { throw EFileError(QStringLiteral("handler failed")); };
    ASSERT_TRUE(start(clip));
    player->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, kWaitMs));
    spin(100);
    // Reset before the test ends, since the sink holds the local list by reference and must not
    // outlive it.
    Application::setErrorSink({});
    // Exactly one message, and it is the exception's own text.
    EXPECT_EQ(shown, QStringList { QStringLiteral("handler failed") });
}

TEST_F(MediaPlayerTest, StopEventOfAnEarlierRunIsDroppedOnceANewRunStarted)
{
    ASSERT_TRUE(start(clip));
    player->Stop();
    ASSERT_TRUE(start(clip)); // Start comes before the stop event is delivered
    spin(200);
    // The earlier run's stop event was still queued at the restart, and it is dropped.
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(player->Enabled());
}

TEST_F(MediaPlayerTest, EndWithoutLoopStopsAndPostsTheStopEvent)
{
    ASSERT_TRUE(start(shortClip));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stops > 0; }, kWaitMs));
    EXPECT_EQ(stops, 1);
    // Without looping, reaching the end raises a stop and no reset.
    EXPECT_EQ(resets, 0);
    EXPECT_FALSE(player->Enabled());
    EXPECT_FALSE(player->Open());
}

TEST_F(MediaPlayerTest, EndWithLoopGoesBackToTheStartAndPostsReset)
{
    player->SetLoop(true);
    ASSERT_TRUE(start(shortClip));
    // The first reset marks the first end reached with looping on; the player keeps running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return resets > 0; }, kWaitMs));
    EXPECT_TRUE(player->Enabled());
    // A second end proves it went back to the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return resets > 1; }, kWaitMs));
    // Looping never raises a stop.
    EXPECT_EQ(stops, 0);
}

TEST_F(MediaPlayerTest, CountsAndTimesComeFromDurationAndFrameRate)
{
    // Before any start, both values are 0.
    EXPECT_EQ(player->FramesCount(), 0);
    EXPECT_EQ(player->DurationTime(), 0);
    ASSERT_TRUE(start(clip, true));
    // The default clip's 50 frames over about 2 s (2e7 units, within 0.05 s) make 25 fps.
    EXPECT_EQ(player->FramesCount(), 50);
    EXPECT_NEAR(double(player->DurationTime()), 2e7, 0.05e7);
    EXPECT_EQ(player->CurrentFrame(), 0);
}

TEST_F(MediaPlayerTest, CurrentFrameSeeksExactlyToAFrameAndShowsIt)
{
    // Declared on the stack, so it is destroyed at the end of the test body while the fixture's
    // player is still attached to it.
    VideoDisplay display;
    display.resize(160, 120);
    player->SetDisplay(&display);
    ASSERT_TRUE(start(clip, true));

    struct Seek
    {
        std::int64_t asked;
        std::int64_t frame;
        std::int64_t time;
    };
    // At 25 fps a frame lasts 400,000 units, so frame 17 starts at 6,800,000 and frame 49 at
    // 19,600,000. Asking for 50, past the last frame 49, clamps to 49; asking for -3 clamps to 0.
    const Seek cases[] = { { 17, 17, 6'800'000 }, { 1, 1, 400'000 }, { 49, 49, 19'600'000 },
        { 0, 0, 0 }, { 50, 49, 19'600'000 }, { -3, 0, 0 } };
    for (const Seek &c : cases) {
        player->SetCurrentFrame(c.asked);
        EXPECT_TRUE(QTest::qWaitFor([&] { return player->CurrentFrame() == c.frame; }, kWaitMs))
            << "frame " << c.frame << " reads " << player->CurrentFrame();
        // A tolerance of 10,000 units is 1 ms.
        EXPECT_NEAR(double(player->CurrentTime()), double(c.time), 10'000.0) << c.frame;
    }
    spin(200);
    EXPECT_TRUE(player->Enabled()) << "a seek past the last frame does not end the media";

    // The same frame reached from elsewhere shows the same picture, and its
    // neighbour a different one: the seek is not to a key frame.
    const auto pictureAt = [&](std::int64_t frame) {
        SeekAndSettle(*player, display, frame);
        return display.Grab();
    };
    const QImage frame30 = pictureAt(30);
    // A detour to a far frame, so that the second visit to frame 30 starts from elsewhere.
    pictureAt(45);
    EXPECT_EQ(pictureAt(30), frame30);
    EXPECT_NE(pictureAt(31), frame30);
}

TEST_F(MediaPlayerTest, FileThatIsNotAVideoFailsToStartWithItsOwnError)
{
    const QString dir = folder->path();
    const QByteArray video = TestVideos::Head(clip, 1 << 30);
    // A clip whose index comes first opens even when its pictures are cut
    // off or spoilt: the player must still refuse it, and soon.
    const QByteArray indexed = TestVideos::Head(
        TestVideos::Make(dir, QStringLiteral("indexed.mp4"), { .indexFirst = true }), 1 << 30);
    // The offset just past the four-byte MP4 "mdat" box tag, where the media data begins. A
    // missing tag gives -1 + 4 = 3, which the assertion rejects.
    const qsizetype pictures = indexed.indexOf("mdat") + 4;
    ASSERT_GT(pictures, 4);
    struct Case
    {
        const char *name;
        QString path;
    };
    // Every file is named .pnk, so only its content decides. cut keeps the index and 200 bytes of
    // media data. spoilt keeps the index and replaces all media data with garbage of the same
    // length. Both lists name the real clip, and each must still be refused.
    const Case cases[] = {
        { "garbage",
            TestVideos::Write(dir, QStringLiteral("garbage.pnk"), TestVideos::Garbage(200000)) },
        { "empty", TestVideos::Write(dir, QStringLiteral("empty.pnk"), QByteArray()) },
        { "truncated",
            TestVideos::Write(dir, QStringLiteral("truncated.pnk"), video.left(video.size() / 2)) },
        { "text",
            TestVideos::Write(dir, QStringLiteral("text.pnk"),
                QByteArray("Chapter 1\r\nnot a video\r\n").repeated(50)) },
        { "sound only", TestVideos::MakeSoundOnly(dir, QStringLiteral("sound.pnk")) },
        { "missing", QDir(dir).filePath(QStringLiteral("missing.pnk")) },
        { "index without pictures",
            TestVideos::Write(dir, QStringLiteral("cut.pnk"), indexed.left(pictures + 200)) },
        { "index with spoilt pictures",
            TestVideos::Write(dir, QStringLiteral("spoilt.pnk"),
                indexed.left(pictures) + TestVideos::Garbage(int(indexed.size() - pictures))) },
        { "list of other files",
            TestVideos::Write(
                dir, QStringLiteral("list.pnk"), "#EXTM3U\n" + clip.toUtf8() + '\n') },
        { "concat list of other files",
            TestVideos::Write(dir, QStringLiteral("concat.pnk"),
                "ffconcat version 1.0\nfile '" + QFileInfo(clip).fileName().toUtf8() + "'\n") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = refusal(c.path);
        // Exactly one failure is reported for each file.
        EXPECT_EQ(failures.size(), 1);
        // The message names the refused file.
        EXPECT_TRUE(message.contains(QFileInfo(c.path).fileName())) << message.toStdString();
        // Refused for what it holds, not after the start's time ran out.
        EXPECT_FALSE(message.contains(QStringLiteral("does not start"))) << message.toStdString();
        EXPECT_FALSE(player->Enabled());
        EXPECT_FALSE(player->Open());
    }
    // The player is still usable, and no failed start posted anything else.
    spin(200);
    // All four counts sum to zero: none of the refused starts posted a start, stop, reset or
    // progress event.
    EXPECT_EQ(starts + stops + resets + progresses, 0);
    EXPECT_TRUE(start(clip));
}

// Each container a video is read as plays, whatever the file's name says.
TEST_F(MediaPlayerTest, EveryVideoContainerPlays)
{
    struct Case
    {
        const char *format;
        const char *codec;
    };
    // Each pair is an ffmpeg container format and a video codec that it can hold.
    const Case cases[] = {
        { "mp4", "libx264" },
        { "mov", "libx264" },
        { "matroska", "libx264" },
        { "webm", "libvpx" },
        { "avi", "mpeg4" },
        { "mpegts", "mpeg2video" },
        { "mpeg", "mpeg2video" },
        { "flv", "flv" },
        { "ogg", "libtheora" },
        { "asf", "wmv2" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // Named .pnk so the file name hints at no container.
        const QString path = QDir(folder->path()).filePath(QString::fromLatin1(c.format) + ".pnk");
        // -an drops the sound, so only the picture stream is written.
        ASSERT_TRUE(TestVideos::RunFfmpeg(
            { QStringLiteral("-i"), shortClip, QStringLiteral("-an"), QStringLiteral("-c:v"),
                QString::fromLatin1(c.codec), QStringLiteral("-f"), QString::fromLatin1(c.format) },
            path));
        EXPECT_TRUE(start(path)) << failures.join('\n').toStdString();
        EXPECT_GT(player->FramesCount(), 0);
        // Stopped before the next file, so each start begins from a stopped player.
        player->Stop();
    }
}

TEST_F(MediaPlayerTest, QueuedEventsOfADestroyedPlayerAreDropped)
{
    ASSERT_TRUE(start(clip));
    // Stop posts its event, and the player is destroyed before that event is delivered.
    player->Stop();
    player.reset();
    spin(100);
    EXPECT_EQ(stops, 0);
}

// The files this process holds open, by their paths.
QStringList OpenFiles()
{
    QStringList files;
    // QDir::System also lists links that do not point to ordinary files, such as pipes and
    // sockets.
    for (const QString &fd :
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        // Zero-filled and read with one byte to spare, because readlink writes no terminating
        // zero.
        char target[4096] = {};
        const QByteArray link = QByteArray("/proc/self/fd/") + fd.toLatin1();
        if (::readlink(link.constData(), target, sizeof target - 1) > 0)
            files << QString::fromLocal8Bit(target);
    }
    return files;
}

// The stop event comes only once mpv has closed the file, so the file can
// be deleted with its space freed at once; so does the failure of a start,
// and work waiting for the player to let go of its files.
TEST_F(MediaPlayerTest, StopAndAFailedStartLeaveTheFileClosed)
{
    // The clip's first 4096 bytes followed by garbage; it must fail to start.
    const QString spoilt = TestVideos::Write(folder->path(), QStringLiteral("spoilt.mp4"),
        TestVideos::Head(clip, 4096) + TestVideos::Garbage(100000));
    QStringList openAtEvent;
    // Records the event's name when either file is still open at that moment.
    const auto noteOpen = [&](const char *event) {
        const QStringList open = OpenFiles();
        if (open.contains(clip) || open.contains(spoilt))
            openAtEvent << QString::fromLatin1(event);
    };
    // Replaces the fixture's handlers, so each check runs inside the event itself.
    player->OnStop = [&](QObject *) {
        noteOpen("stop");
        ++stops;
    };
    player->OnStartFailed = [&](QObject *, const EVideoPlayerError &error) {
        noteOpen("start failed");
        failures << error.message();
    };
    bool closed = false;

    ASSERT_TRUE(start(clip));
    spin(200);
    // Shows that OpenFiles can see mpv's handle, which gives meaning to the empty result at the
    // end.
    ASSERT_TRUE(OpenFiles().contains(clip)) << "mpv reads the file while it plays";
    player->Stop();
    // Registered after Stop; it runs once the player has let go of its files.
    player->WhenClosed([&] {
        noteOpen("closed");
        closed = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return stops == 1 && closed; }, kWaitMs));

    // Also refuses the spoilt file, whose failure event must likewise find it closed.
    EXPECT_FALSE(refusal(spoilt).isEmpty());
    closed = false;
    player->WhenClosed([&] {
        noteOpen("closed after a failed start");
        closed = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, kWaitMs));
    // The joined list must be empty: the file was closed at every event checked.
    EXPECT_EQ(openAtEvent.join(QLatin1String(", ")).toStdString(), "")
        << "the file was still open at these events";
}

// Files planted beside a chapter in the shared folder (a cover picture,
// subtitles, a sound track of the same name) are never opened with it.
TEST_F(MediaPlayerTest, NothingBesideTheFileIsOpened)
{
    // A private folder, so the watch sees only the planted files and the two that are played.
    QTemporaryDir shared;
    const QString dir = shared.path();
    const QString sound = TestVideos::MakeSoundOnly(dir, QStringLiteral("sound.pnk"));
    const QString video = QDir(dir).filePath(QStringLiteral("video.pnk"));
    ASSERT_TRUE(QFile::copy(clip, video));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char *name : { "cover.jpg", "folder.jpg", "sound.jpg", "video.jpg" })
        ASSERT_TRUE(picture.save(QDir(dir).filePath(QString::fromLatin1(name)), "JPG"));
    const QByteArray subtitles = "1\n00:00:00,000 --> 00:00:01,000\nplanted\n";
    for (const char *name : { "sound.srt", "video.srt" })
        TestVideos::Write(dir, QString::fromLatin1(name), subtitles);
    for (const char *name : { "sound.mka", "video.mka", "video.wav" })
        ASSERT_TRUE(QFile::copy(sound, QDir(dir).filePath(QString::fromLatin1(name))));

    // Created after the files were planted, so the copies and saves above are not recorded.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // IN_OPEN reports by name each file in the folder that is opened.
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir).constData(), IN_OPEN), 0);
    // The sound-only file is opened and refused, which is why it appears in the expected list.
    EXPECT_FALSE(refusal(sound).isEmpty()) << "a sound alone is no video";
    EXPECT_TRUE(start(video));
    spin(300);
    player->Stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stops > 0; }, kWaitMs));

    QStringList opened;
    alignas(inotify_event) char buffer[8192];
    // Non-blocking reads continue until read returns 0 or -1, which happens once the queue is
    // empty.
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *at = buffer; at < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            // Events about the watched folder itself carry no name.
            if (event->len > 0)
                opened << QString::fromLocal8Bit(event->name);
            // Each record is the fixed header followed by len bytes of padded name.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // Repeated opens of the same file count once.
    opened.removeDuplicates();
    opened.sort();
    EXPECT_EQ(opened.join(QLatin1Char(' ')).toStdString(), "sound.pnk video.pnk");
}

} // namespace
