// The chapter frame on a real installation with short clips made by ffmpeg,
// playing through the video layer with no sound output.
#include "test_chapters_support.h"

#include <QMenu>

namespace {

TEST_F(ChaptersFrame, PlayButtonFollowsThePlayer)
{
    // Before any chapter the button reads "Play" and the seek bar is disabled.
    EXPECT_EQ(caption(), "Play");
    EXPECT_FALSE(frame->TrackBar1->isEnabled());

    ASSERT_TRUE(play(1));
    // Two spaces separate "Chapter 1:" from the title.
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
        // The first step checks the state right after PlayChapter with no click; every later step
        // clicks the play button first.
        if (&step != steps)
            QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
        EXPECT_EQ(caption(), step.caption);
        EXPECT_EQ(frame->MagicImageIndex(), step.image);
        EXPECT_EQ(frame->btnMagic->toolTip(), step.caption);
        // Pausing keeps the player enabled; only a stop disables it.
        EXPECT_EQ(player->Enabled(), step.running);
        EXPECT_EQ(player->Paused(), step.paused);
        EXPECT_TRUE(frame->TrackBar1->isEnabled());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ChaptersFrame, StopThenPlayReplaysTheSameFileWithoutAQuery)
{
    ASSERT_TRUE(play(1));
    // Waits until the bar passes position 3, so the stop interrupts a chapter that is really
    // playing.
    ASSERT_TRUE(waitFor([&] { return frame->TrackBar1->Position() > 3; }));
    const QString file = player->FileName();
    // Kept to check that a stop leaves the duration label as it was.
    const QString duration = frame->RzLabel2->text();

    QTest::mouseClick(frame->btnStop, Qt::LeftButton);
    EXPECT_EQ(caption(), "Play");
    // The picture goes at once on the click, before the stop event arrives.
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
    // With the engine inactive, only replaying the existing file can succeed; any query would add
    // an error.
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    // Waits for either outcome, so a failure shows as an error message rather than a timeout.
    ASSERT_TRUE(waitFor([&] { return caption() == "Pause" || !errors.isEmpty(); }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(caption(), "Pause");
    EXPECT_EQ(player->FileName(), file);
    EXPECT_TRUE(player->Enabled());
    EXPECT_TRUE(frame->TrackBar1->isEnabled());
    // Under 10 frames in, so the replay starts from the beginning, not from where it stopped.
    EXPECT_LT(player->CurrentFrame(), 10) << "from its beginning";
}

TEST_F(ChaptersFrame, ChoosingThePlayingChapterStartsItAgainFromANewFile)
{
    ASSERT_TRUE(play(1));
    const QString first = player->FileName();
    // More than 5 frames in, so the first run is playing when the chapter is chosen again.
    ASSERT_TRUE(waitFor([&] { return player->CurrentFrame() > 5; }));
    ASSERT_TRUE(play(1));
    EXPECT_NE(player->FileName(), first);
    // Only the new file remains: the first run's file is deleted once the player has let it go.
    EXPECT_EQ(chapterFiles(), QStringList { QFileInfo(player->FileName()).fileName() });
    // Exactly one stop, from the first run, and stopsWhileRunning stays 0, so that stop did not
    // act on the new run.
    EXPECT_EQ(stops, 1) << "the stop of the first run is handled before the next is set up";
    EXPECT_EQ(stopsWhileRunning, 0);
    EXPECT_EQ(caption(), "Pause");
    EXPECT_TRUE(frame->TrackBar1->isEnabled());
    EXPECT_TRUE(player->Enabled());
}

TEST_F(ChaptersFrame, ContinuousPlayMovesOnAndWrapsAfterTheEighth)
{
    loop.setChecked(true);
    frame->Init();
    // Chapter 3 moves on to 4 and chapter 8 wraps to 1, both ending on their own in the short
    // clips.
    for (const int chapter : { 3, 8 }) {
        const int next = ChapterMath::NextChapter(chapter);
        SCOPED_TRACE(chapter);
        ASSERT_TRUE(play(chapter));
        // The frame's chapter, the player and the caption must all show the next chapter running.
        ASSERT_TRUE(waitFor(
            [&] { return frame->Chapter() == next && player->Enabled() && caption() == "Pause"; }));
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
    ASSERT_TRUE(play(3));
    ASSERT_TRUE(waitFor([&] { return caption() == "Play"; }));
    // The chapter stays 3; nothing moves on without the loop box.
    EXPECT_EQ(frame->Chapter(), 3);
    EXPECT_FALSE(player->Enabled());
    EXPECT_FALSE(frame->TrackBar1->isEnabled());
    EXPECT_EQ(frame->TrackBar1->Position(), 0);
    EXPECT_EQ(frame->RzLabel1->text(), "0.00");
    // Only the elapsed label shows the stopped text "0.00"; the duration label keeps its earlier
    // text.
    EXPECT_EQ(frame->RzLabel2->text(), "0:00") << "the duration label keeps its text";
    EXPECT_FALSE(frame->VLImageDisplay1->HasPicture());
}

TEST_F(ChaptersFrame, LeavingThePageWhilePausedGivesPlay)
{
    ASSERT_TRUE(play(1));
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    ASSERT_EQ(caption(), "Resume");
    // The main window calls the stop handler directly; the player's own stop
    // event follows and changes nothing more.
    frame->VLDSVideoPlayer1Stop();
    EXPECT_EQ(caption(), "Play");
    EXPECT_FALSE(player->Enabled());
    EXPECT_FALSE(frame->TrackBar1->isEnabled());
    // Gives the player's own stop event time to arrive; it must change nothing more.
    QTest::qWait(100);
    EXPECT_EQ(caption(), "Play");
    EXPECT_EQ(frame->RzLabel1->text(), "0.00");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ChaptersFrame, CloseDownLeavesNoChapterFileAndNoHandlerRunsAfter)
{
    const QString temp = install.TempPath();
    // Files of earlier runs, one GUID-named and one hidden, which starting a chapter deletes.
    TestVideos::Write(temp, QStringLiteral("{11111111-2222-3333-4444-555555555555}.pnk"), "old");
    TestVideos::Write(temp, QStringLiteral(".hidden.pnk"), "old");
    ASSERT_TRUE(play(1));
    ASSERT_EQ(chapterFiles().size(), 1) << "files of earlier runs go before each chapter";
    // Written after the chapter started, so only CloseDown can remove it.
    TestVideos::Write(temp, QStringLiteral("late.pnk"), "old");
    ASSERT_TRUE(waitFor([&] { return frame->TrackBar1->Position() > 2; }));

    frame->CloseDown();
    // Hidden and system entries are listed too, so no *.pnk of any kind remains.
    EXPECT_TRUE(
        QDir(temp)
            .entryList({ QStringLiteral("*.pnk") }, QDir::AllEntries | QDir::Hidden | QDir::System)
            .isEmpty());
    // A marker that any progress handler running after CloseDown would overwrite.
    frame->RzLabel1->setText(QStringLiteral("after"));
    QTest::qWait(300);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(frame->RzLabel1->text(), "after") << "no progress handler ran";
    // CloseDown leaves the caption at "Pause"; only a stop handler would turn it to "Play".
    EXPECT_EQ(caption(), "Pause") << "no stop handler ran";
    EXPECT_FALSE(player->Enabled());
}

// The first chapter of a run fails to start: the message names the chapter
// and its title with the reason (not the internal file), and the bar shows
// what a stop shows.
TEST_F(ChaptersFrame, AChapterThatIsNoVideoNamesTheChapterAndShowsPlay)
{
    // Called directly rather than through play(), inside Application::guard; chapter 5 holds no
    // video.
    Application::guard([&] { frame->PlayChapter(5); });
    ASSERT_TRUE(refused());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
        QLatin1String("Chapter 5 \"Title 5\" cannot be played: it is not a video file")))
        << errors[0].toStdString();
    // The message names the chapter and title, not the internal chapter file.
    EXPECT_FALSE(errors[0].contains(QLatin1String(".pnk"))) << errors[0].toStdString();
    EXPECT_EQ(caption(), "Play");
    EXPECT_FALSE(player->Enabled());
    // The chosen chapter and the status pane follow it even though it failed to start.
    EXPECT_EQ(frame->Chapter(), 5);
    EXPECT_EQ(pane.text(), "Chapter 5:  Title 5");
    EXPECT_EQ(frame->RzLabel1->text(), "0.00");
    EXPECT_EQ(frame->RzLabel2->text(), "0.00");
    // The play button tries the same file again and fails the same way.
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    ASSERT_TRUE(refused(1));
    ASSERT_EQ(errors.size(), 2);
    // The retry uses the same file and fails with the identical message.
    EXPECT_EQ(errors[1], errors[0]);
    EXPECT_EQ(caption(), "Play");
    EXPECT_EQ(frame->RzLabel1->text(), "0.00");
}

TEST_F(ChaptersFrame, AFailedFetchLeavesTheStatusAndStopsThePrevious)
{
    ASSERT_TRUE(play(2));
    c.engine.SetActive(false);
    // Chapter 6 cannot be fetched with the engine inactive.
    EXPECT_FALSE(play(6));
    EXPECT_EQ(errors.size(), 1);
    // The pane still names chapter 2, while Chapter() already reports 6.
    EXPECT_EQ(pane.text(), "Chapter 2:  Title 2");
    EXPECT_EQ(caption(), "Play");
    EXPECT_TRUE(frame->TrackBar1->isEnabled());
    EXPECT_EQ(frame->Chapter(), 6);
    // Chapter 2's file is gone too: the previous chapter is stopped and its file deleted even
    // though the fetch failed.
    EXPECT_TRUE(chapterFiles().isEmpty());
}

TEST_F(ChaptersFrame, PressHoldsPlaybackAndReleaseResumesWhereTheThumbIs)
{
    ASSERT_TRUE(play(1));
    TrackBar *bar = frame->TrackBar1;
    // Waits for Max to leave 10000 and take the clip's frame count, checked next.
    ASSERT_TRUE(waitFor([&] { return bar->Max() != 10000 && bar->Position() > 0; }));
    const int max = bar->Max();
    EXPECT_EQ(max, player->FramesCount());

    const QRect channel = bar->ChannelRect();
    // Three quarters along the channel; SeekPosition gives the frame the bar's own press must
    // choose for that x.
    const int x = channel.left() + channel.width() * 3 / 4;
    const int expected = ChapterMath::SeekPosition(
        x, channel.left(), channel.left() + channel.width(), bar->ThumbWidth(), max);
    const QPoint at(x, channel.center().y());
    // A press while playing holds playback, sets ButtonDown and moves the thumb at once.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(frame->ButtonDown());
    EXPECT_TRUE(player->Paused());
    EXPECT_EQ(bar->Position(), expected);
    // The seek is issued at once; the player reports it once it has made it.
    EXPECT_TRUE(waitFor([&] { return player->CurrentFrame() == expected; }, 2000))
        << "the press seeks to " << expected << ", at " << player->CurrentFrame();
    // Progress while held changes the labels only.
    frame->RzLabel1->setText(QStringLiteral("held"));
    // Called directly while the button is held: it updates the labels but must not move the thumb.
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
    // Releasing resumes play from the dragged frame onward.
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at + QPoint(dx, 0));
    EXPECT_FALSE(frame->ButtonDown());
    EXPECT_FALSE(player->Paused());
    EXPECT_GE(player->CurrentFrame(), dragged);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ChaptersFrame, PressWhilePausedSeeksAndStaysPaused)
{
    ASSERT_TRUE(play(1));
    ASSERT_TRUE(waitFor([&] { return frame->TrackBar1->Max() != 10000; }));
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    ASSERT_TRUE(player->Paused());
    TrackBar *bar = frame->TrackBar1;
    const QRect channel = bar->ChannelRect();
    // 20 pixels right of the channel, where SeekPosition gives the whole span, Max.
    const QPoint at(channel.right() + 20, channel.center().y());
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, at);
    // Paused, a press seeks without holding, so ButtonDown stays false.
    EXPECT_FALSE(frame->ButtonDown());
    EXPECT_EQ(bar->Position(), bar->Max()) << "right of the channel: the end";
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(player->Paused());
    EXPECT_EQ(caption(), "Resume");
}

// A chapter has ended: the bar is disabled at 0 and takes no press.
TEST_F(ChaptersFrame, APressOnTheDisabledSeekBarMovesNothing)
{
    ASSERT_TRUE(play(3));
    ASSERT_TRUE(waitFor([&] { return caption() == "Play"; }));
    TrackBar *bar = frame->TrackBar1;
    ASSERT_FALSE(bar->isEnabled());
    const QRect channel = bar->ChannelRect();
    // A click and a double click in the middle of the disabled channel.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, channel.center());
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, channel.center());
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_FALSE(frame->ButtonDown());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ChaptersFrame, ResizeChoosesTheModeAndLaysTheRowOut)
{
    ASSERT_TRUE(play(1));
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
        // The spacer is the picture's left edge less 4, never negative.
        EXPECT_EQ(frame->RzSpacer1->width(), std::max(0, display->ImageLeft() - 4));
        // The bar takes the picture width less 252 (180 + 72).
        EXPECT_EQ(frame->TrackBar1->width(), std::max(0, display->ImageWidth() - 180 - 72));
        // The row's items fill exactly: at 796 wide with the picture at 0, spacer 0 and bar 544
        // give a right edge of 1 + 0 + 72 + 544 + 180 - 1 = 796.
        EXPECT_EQ(frame->btnNew->geometry().right() + 1,
            1 + frame->RzSpacer1->width() + 72 + frame->TrackBar1->width() + 180);
    }
    // Paused, a resize changes the mode and leaves playback paused.
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    // 600 wide falls in the Super band; the mode changes while playback stays paused.
    frame->resize(600, 592);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->VLImageDisplay1->RenderMode(), rmSuper);
    EXPECT_TRUE(player->Paused());
}

TEST_F(ChaptersFrame, PopUpHoldsTheEightChaptersAndCancel)
{
    const QList<QAction *> items = frame->mnuPopup->actions();
    ASSERT_EQ(items.size(), 9);
    // The first eight entries are the fixture's chapter actions, in order.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(items[i], actions[i].get());
    EXPECT_EQ(items[8]->text(), "Cancel");
    // Cancel chooses nothing: no chapter, no file, caption still "Play".
    items[8]->trigger();
    EXPECT_EQ(caption(), "Play");
    EXPECT_EQ(frame->Chapter(), 0);
    EXPECT_TRUE(chapterFiles().isEmpty());
}

} // namespace
