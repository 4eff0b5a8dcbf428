// The chapter frame on a real installation with short clips made by ffmpeg,
// playing through the video layer with no sound output.
#include "chapters/ChapterMath.h"
#include "chapters/TfmeChapters.h"
#include "platform/app/Application.h"
#include "platform/media/VideoDisplay.h"
#include "platform/media/VideoPlayer.h"
#include "platform/test_db_support.h"
#include "platform/widgets/TrackBar.h"
#include "support/TestVideos.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Chapter 1 is long enough to seek in; 3 and 8 end soon (continuous play);
// 5 is no video at all.
constexpr double LongSeconds = 4.0;
constexpr double ShortSeconds = 0.6;

class ChaptersFrame : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("PENWICK_AUDIO_OUTPUT", "null");
        s_clips = std::make_unique<QTemporaryDir>();
        s_long = TestVideos::Make(
            s_clips->path(), QStringLiteral("long.mp4"), { LongSeconds, 160, 120, 25, false });
        s_short = TestVideos::Make(
            s_clips->path(), QStringLiteral("short.mp4"), { ShortSeconds, 160, 120, 25, false });
    }

    static void TearDownTestSuite() { s_clips.reset(); }

    ChaptersFrame()
        : c((makeInstallation(), install))
    {
        c.engine.SetActive(true);
    }

    void makeInstallation()
    {
        ASSERT_FALSE(s_long.isEmpty());
        ASSERT_FALSE(s_short.isEmpty());
        for (int i = 0; i < 8; ++i) {
            const QString target = install.chapters[i].FileName;
            QFile::remove(target);
            if (i == 4)
                TestVideos::Write(QFileInfo(target).path(), QFileInfo(target).fileName(),
                    TestVideos::Garbage(50000));
            else
                ASSERT_TRUE(QFile::copy(i == 0 ? s_long : s_short, target));
        }
        install.Build();
    }

    void SetUp() override
    {
        Application::setErrorSink(
            [this](const QString &, const QString &message) { errors << message; });
        loop.setCheckable(true);
        for (int i = 0; i < 8; ++i) {
            actions[i] = std::make_unique<QAction>(QStringLiteral("%1.  Chapter").arg(i + 1));
            host.chapters[i] = actions[i].get();
        }
        frame = std::make_unique<TfmeChapters>(host);
        frame->resize(796, 592);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->Init();
        player = frame->VLDSVideoPlayer1;
        // Every stop handled is noted with whether the player ran then: one
        // that finds a running player acts on a chapter started after it.
        auto stop = player->OnStop;
        player->OnStop = [this, stop](QObject *sender) {
            stopsWhileRunning += player->Enabled() ? 1 : 0;
            ++stops;
            stop(sender);
        };
    }

    void TearDown() override
    {
        frame.reset();
        Application::setErrorSink(nullptr);
    }

    // Lets the event loop run until `done` holds, for at most `ms`.
    template <typename Done> bool waitFor(Done done, int ms = 10000)
    {
        return QTest::qWaitFor(done, ms);
    }

    QString caption() const { return frame->btnMagic->text(); }
    QStringList chapterFiles() const
    {
        return QDir(install.TempPath()).entryList({ QStringLiteral("*.pnk") }, QDir::Files);
    }

    TestInstallation install;
    TestComponents c;
    QLabel pane;
    QAction loop;
    std::array<std::unique_ptr<QAction>, 8> actions;
    TfmeChapters::Host host { c.query, install.TempPath(), &pane, &loop, {}, QIcon() };
    std::unique_ptr<TfmeChapters> frame;
    VideoPlayer *player = nullptr;
    QStringList errors;
    int stops = 0;
    int stopsWhileRunning = 0;

    static inline std::unique_ptr<QTemporaryDir> s_clips;
    static inline QString s_long;
    static inline QString s_short;
};

TEST_F(ChaptersFrame, PlayButtonFollowsThePlayer)
{
    EXPECT_EQ(caption(), "Play");
    EXPECT_FALSE(frame->TrackBar1->isEnabled());

    frame->PlayChapter(1);
    EXPECT_EQ(pane.text(), "Chapter 1:  Title 1");
    EXPECT_EQ(stops, 0) << "the first chapter stops nothing";
    const struct
    {
        const char *caption;
        int image;
        bool running;
        bool paused;
    } steps[] = {
        { "Pause", 2, true, false }, // after PlayChapter
        { "Resume", 0, true, true }, // play button: pause
        { "Pause", 2, true, false }, // play button: resume
        { "Resume", 0, true, true }, // and pause again
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.caption);
        if (&step != steps)
            QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
        EXPECT_EQ(caption(), step.caption);
        EXPECT_EQ(frame->MagicImageIndex(), step.image);
        EXPECT_EQ(frame->btnMagic->toolTip(), step.caption);
        EXPECT_EQ(player->Enabled(), step.running);
        EXPECT_EQ(player->Paused(), step.paused);
        EXPECT_TRUE(frame->TrackBar1->isEnabled());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ChaptersFrame, StopThenPlayReplaysTheSameFileWithoutAQuery)
{
    frame->PlayChapter(1);
    ASSERT_TRUE(waitFor([&] { return frame->TrackBar1->Position() > 3; }));
    const QString file = player->FileName();
    const QString duration = frame->RzLabel2->text();

    QTest::mouseClick(frame->btnStop, Qt::LeftButton);
    EXPECT_EQ(caption(), "Play");
    EXPECT_FALSE(frame->VLImageDisplay1->HasPicture());
    // The seek bar and the elapsed time follow with the stop event.
    ASSERT_TRUE(waitFor([&] { return stops == 1; }));
    EXPECT_FALSE(frame->TrackBar1->isEnabled());
    EXPECT_EQ(frame->TrackBar1->Position(), 0);
    EXPECT_EQ(frame->RzLabel1->text(), "0.00");
    EXPECT_EQ(frame->RzLabel2->text(), duration);
    EXPECT_EQ(chapterFiles().size(), 1) << "a stop leaves the file for the play button";

    // With the database down, a query would fail.
    c.engine.SetActive(false);
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(caption(), "Pause");
    EXPECT_EQ(player->FileName(), file);
    EXPECT_TRUE(player->Enabled());
    EXPECT_TRUE(frame->TrackBar1->isEnabled());
    EXPECT_LT(player->CurrentFrame(), 10) << "from its beginning";
}

TEST_F(ChaptersFrame, ChoosingThePlayingChapterStartsItAgainFromANewFile)
{
    frame->PlayChapter(1);
    const QString first = player->FileName();
    ASSERT_TRUE(waitFor([&] { return player->CurrentFrame() > 5; }));
    frame->PlayChapter(1);
    EXPECT_NE(player->FileName(), first);
    EXPECT_EQ(chapterFiles(), QStringList { QFileInfo(player->FileName()).fileName() });
    EXPECT_EQ(stops, 1) << "the stop of the first run is handled inside PlayChapter";
    EXPECT_EQ(stopsWhileRunning, 0);
    EXPECT_EQ(caption(), "Pause");
    EXPECT_TRUE(frame->TrackBar1->isEnabled());
    EXPECT_TRUE(player->Enabled());
}

TEST_F(ChaptersFrame, ContinuousPlayMovesOnAndWrapsAfterTheEighth)
{
    loop.setChecked(true);
    frame->Init();
    for (const int chapter : { 3, 8 }) {
        const int next = ChapterMath::NextChapter(chapter);
        SCOPED_TRACE(chapter);
        frame->PlayChapter(chapter);
        ASSERT_TRUE(waitFor([&] { return frame->Chapter() == next; }));
        EXPECT_EQ(pane.text(), QStringLiteral("Chapter %1:  Title %1").arg(next));
        // Some time in the next chapter: it keeps playing.
        QTest::qWait(200);
        EXPECT_EQ(caption(), "Pause");
        EXPECT_TRUE(player->Enabled());
        EXPECT_TRUE(frame->TrackBar1->isEnabled());
        EXPECT_EQ(stopsWhileRunning, 0) << "no stop acted on the next chapter";
        EXPECT_EQ(chapterFiles().size(), 1);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ChaptersFrame, WithoutContinuousPlayTheEndStops)
{
    frame->PlayChapter(3);
    ASSERT_TRUE(waitFor([&] { return caption() == "Play"; }));
    EXPECT_EQ(frame->Chapter(), 3);
    EXPECT_FALSE(player->Enabled());
    EXPECT_FALSE(frame->TrackBar1->isEnabled());
    EXPECT_EQ(frame->TrackBar1->Position(), 0);
    EXPECT_EQ(frame->RzLabel1->text(), "0.00");
    EXPECT_EQ(frame->RzLabel2->text(), "0:00") << "the duration label keeps its text";
    EXPECT_FALSE(frame->VLImageDisplay1->HasPicture());
}

TEST_F(ChaptersFrame, LeavingThePageWhilePausedGivesPlay)
{
    frame->PlayChapter(1);
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    ASSERT_EQ(caption(), "Resume");
    // The main window calls the stop handler directly; the player's own stop
    // event follows and changes nothing more.
    frame->VLDSVideoPlayer1Stop();
    EXPECT_EQ(caption(), "Play");
    EXPECT_FALSE(player->Enabled());
    EXPECT_FALSE(frame->TrackBar1->isEnabled());
    QTest::qWait(100);
    EXPECT_EQ(caption(), "Play");
    EXPECT_EQ(frame->RzLabel1->text(), "0.00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ChaptersFrame, CloseDownLeavesNoChapterFileAndNoHandlerRunsAfter)
{
    const QString temp = install.TempPath();
    TestVideos::Write(temp, QStringLiteral("{11111111-2222-3333-4444-555555555555}.pnk"), "old");
    TestVideos::Write(temp, QStringLiteral(".hidden.pnk"), "old");
    frame->PlayChapter(1);
    ASSERT_EQ(chapterFiles().size(), 1) << "files of earlier runs go before each chapter";
    TestVideos::Write(temp, QStringLiteral("late.pnk"), "old");
    ASSERT_TRUE(waitFor([&] { return frame->TrackBar1->Position() > 2; }));

    frame->CloseDown();
    EXPECT_TRUE(
        QDir(temp)
            .entryList({ QStringLiteral("*.pnk") }, QDir::AllEntries | QDir::Hidden | QDir::System)
            .isEmpty());
    frame->RzLabel1->setText(QStringLiteral("after"));
    QTest::qWait(300);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(frame->RzLabel1->text(), "after") << "no progress handler ran";
    EXPECT_EQ(caption(), "Pause") << "no stop handler ran";
    EXPECT_FALSE(player->Enabled());
}

TEST_F(ChaptersFrame, AChapterThatIsNoVideoGivesAnErrorAndPlay)
{
    frame->PlayChapter(1);
    Application::guard([&] { frame->PlayChapter(5); });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QLatin1String(".pnk"))) << errors[0].toStdString();
    EXPECT_EQ(caption(), "Play");
    EXPECT_FALSE(player->Enabled());
    EXPECT_EQ(frame->Chapter(), 5);
    EXPECT_EQ(pane.text(), "Chapter 5:  Title 5");
    // The play button tries the same file again and fails the same way.
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(caption(), "Play");
}

TEST_F(ChaptersFrame, AFailedFetchLeavesTheStatusAndStopsThePrevious)
{
    frame->PlayChapter(2);
    c.engine.SetActive(false);
    Application::guard([&] { frame->PlayChapter(6); });
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(pane.text(), "Chapter 2:  Title 2");
    EXPECT_EQ(caption(), "Play");
    EXPECT_TRUE(frame->TrackBar1->isEnabled());
    EXPECT_EQ(frame->Chapter(), 6);
    EXPECT_TRUE(chapterFiles().isEmpty());
}

TEST_F(ChaptersFrame, PressHoldsPlaybackAndReleaseResumesWhereTheThumbIs)
{
    frame->PlayChapter(1);
    TrackBar *bar = frame->TrackBar1;
    ASSERT_TRUE(waitFor([&] { return bar->Max() != 10000 && bar->Position() > 0; }));
    const int max = bar->Max();
    EXPECT_EQ(max, player->FramesCount());

    const QRect channel = bar->ChannelRect();
    const int x = channel.left() + channel.width() * 3 / 4;
    const int expected = ChapterMath::SeekPosition(
        x, channel.left(), channel.left() + channel.width(), bar->ThumbWidth(), max);
    const QPoint at(x, channel.center().y());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(frame->ButtonDown());
    EXPECT_TRUE(player->Paused());
    EXPECT_EQ(bar->Position(), expected);
    // The seek is issued at once; the player reports it once it has made it.
    EXPECT_TRUE(waitFor([&] { return player->CurrentFrame() == expected; }, 2000))
        << "the press seeks to " << expected << ", at " << player->CurrentFrame();
    // Progress while held changes the labels only.
    frame->RzLabel1->setText(QStringLiteral("held"));
    frame->VLDSVideoPlayer1Progress();
    QTest::qWait(100);
    EXPECT_EQ(bar->Position(), expected);
    EXPECT_NE(frame->RzLabel1->text(), "held");

    // Dragging seeks at every step.
    const int dx = bar->TickX(expected / 2) - bar->TickX(expected);
    QTest::mouseMove(bar, at + QPoint(dx, 0));
    const int dragged = bar->Position();
    EXPECT_LT(dragged, expected);
    EXPECT_TRUE(waitFor([&] { return player->CurrentFrame() == dragged; }, 2000))
        << "the drag seeks to " << dragged << ", at " << player->CurrentFrame();
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at + QPoint(dx, 0));
    EXPECT_FALSE(frame->ButtonDown());
    EXPECT_FALSE(player->Paused());
    EXPECT_GE(player->CurrentFrame(), dragged);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ChaptersFrame, PressWhilePausedSeeksAndStaysPaused)
{
    frame->PlayChapter(1);
    ASSERT_TRUE(waitFor([&] { return frame->TrackBar1->Max() != 10000; }));
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    ASSERT_TRUE(player->Paused());
    TrackBar *bar = frame->TrackBar1;
    const QRect channel = bar->ChannelRect();
    const QPoint at(channel.right() + 20, channel.center().y());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(frame->ButtonDown());
    EXPECT_EQ(bar->Position(), bar->Max()) << "right of the channel: the end";
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(player->Paused());
    EXPECT_EQ(caption(), "Resume");
}

TEST_F(ChaptersFrame, ResizeChoosesTheModeAndLaysTheRowOut)
{
    frame->PlayChapter(1);
    const struct
    {
        int width;
        DisplayRenderMode mode;
    } cases[] = {
        { 640, rmSuper },
        { 641, rmCubic },
        { 1279, rmCubic },
        { 1280, rmCubic },
        { 1281, rmFast },
        { 796, rmCubic },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        frame->resize(c.width, 592);
        QCoreApplication::processEvents();
        ASSERT_EQ(frame->VLImageDisplay1->Width(), c.width);
        EXPECT_EQ(frame->VLImageDisplay1->RenderMode(), c.mode);
        EXPECT_FALSE(player->Paused()) << "playback goes on after the mode change";
        const VideoDisplay *display = frame->VLImageDisplay1;
        EXPECT_EQ(frame->RzSpacer1->width(), std::max(0, display->ImageLeft() - 4));
        EXPECT_EQ(frame->TrackBar1->width(), std::max(0, display->ImageWidth() - 180 - 72));
        EXPECT_EQ(frame->btnNew->geometry().right() + 1,
            1 + frame->RzSpacer1->width() + 72 + frame->TrackBar1->width() + 180);
    }
    // Paused, a resize changes the mode and leaves playback paused.
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    frame->resize(600, 592);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->VLImageDisplay1->RenderMode(), rmSuper);
    EXPECT_TRUE(player->Paused());
}

TEST_F(ChaptersFrame, PopUpHoldsTheEightChaptersAndCancel)
{
    const QList<QAction *> items = frame->mnuPopup->actions();
    ASSERT_EQ(items.size(), 9);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(items[i], actions[i].get());
    EXPECT_EQ(items[8]->text(), "Cancel");
    items[8]->trigger();
    EXPECT_EQ(caption(), "Play");
    EXPECT_EQ(frame->Chapter(), 0);
    EXPECT_TRUE(chapterFiles().isEmpty());
}

} // namespace
