// The video display: placement of the picture, render modes, Clear; and the
// player's time and frame arithmetic.
#include "platform/media/MediaTime.h"
#include "platform/media/VideoDisplay.h"
#include "platform/media/VideoPlayer.h"
#include "support/TestVideos.h"
#include "test_media_support.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Upper bound in milliseconds for each wait on the player; a wait that runs out fails that step
// instead of hanging the test.
constexpr int kWaitMs = 8000;

TEST(MediaDisplayFit, PictureIsAsLargeAsFitsKeepingItsProportionsCentred)
{
    struct Case
    {
        const char *name;
        QSize area;
        QSize picture;
        QRect expected;
    };
    // Worked: a 160x120 picture in a 400x100 area is limited by height, so 160*100/120 = 133.3
    // gives width 133 and (400-133)/2 = 133.5 gives left 133. The tall area gives height
    // 120*100/160 = 75 and top 162. The wide picture gives 720*796/1280 = 447.75, shown as 447, at
    // top 48. Sizes and offsets are cut down, not rounded. An unknown picture size fills the area,
    // a zero width stays zero, and a 0.01-pixel width is kept at 1.
    const Case cases[] = {
        { "same shape", { 640, 480 }, { 320, 240 }, { 0, 0, 640, 480 } },
        { "wide area", { 400, 100 }, { 160, 120 }, { 133, 0, 133, 100 } },
        { "tall area", { 100, 400 }, { 160, 120 }, { 0, 162, 100, 75 } },
        { "wide picture", { 796, 544 }, { 1280, 720 }, { 0, 48, 796, 447 } },
        { "picture size unknown", { 300, 200 }, { 0, 0 }, { 0, 0, 300, 200 } },
        { "area empty", { 0, 200 }, { 160, 120 }, { 0, 0, 0, 200 } },
        { "thin area keeps a pixel", { 1000, 1 }, { 10, 1000 }, { 499, 0, 1, 1 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(VideoDisplay::FitPicture(c.area, c.picture), c.expected) << c.name;
}

TEST(MediaTimeArithmetic, ConvertsBetweenSecondsFramesAndHundredNanoseconds)
{
    // Hundred-nanosecond units: 1.5 s times 10,000,000.
    EXPECT_EQ(MediaTime::ToHundredNs(1.5), 15'000'000);
    // 39,050,000,000 units is well over the 4,294,967,295 that an unsigned 32-bit value holds.
    EXPECT_EQ(MediaTime::ToHundredNs(3905.0), 39'050'000'000); // beyond 32 bits
    // Negative times clamp to zero.
    EXPECT_EQ(MediaTime::ToHundredNs(-0.01), 0);

    // A picture's own start time, as the container rounds it, maps back to its number.
    struct Case
    {
        double seconds;
        double fps;
        std::int64_t frame;
    };
    // 0.6799999 s at 25 fps is 16.999997 frames, yet it reads as 17, so a start time the container
    // rounded just below is not cut to the frame before. 0.5117 s at 29.97 fps is about 15.34
    // frames and reads as 15. A negative time reads as frame 0.
    const Case cases[] = {
        { 0.0, 25, 0 },
        { 17 / 25.0, 25, 17 },
        { 0.6799999, 25, 17 },
        { 1001 / 30000.0 * 7, 30000 / 1001.0, 7 },
        { 0.5117, 29.97, 15 },
        { -0.04, 25, 0 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(MediaTime::FrameAt(c.seconds, c.fps), c.frame) << c.seconds << " s";
    // A round trip at a non-integer rate, up to frame 17999 (about 600 s), shows that FrameStart
    // and FrameAt agree without drift.
    for (std::int64_t frame : { 0, 1, 29, 30, 17999 })
        EXPECT_EQ(MediaTime::FrameAt(MediaTime::FrameStart(frame, 29.97), 29.97), frame);

    // The count is duration times rate: 2 s at 25 fps gives 50, and 600 s at 30 fps gives 18000. A
    // zero duration or a zero rate gives 0.
    EXPECT_EQ(MediaTime::FrameCount(2.0, 25), 50);
    EXPECT_EQ(MediaTime::FrameCount(600.0, 30), 18000);
    EXPECT_EQ(MediaTime::FrameCount(0.0, 25), 0);
    EXPECT_EQ(MediaTime::FrameCount(2.0, 0), 0);
}

// The suite makes one clip in a temporary folder and shares it. Each test gets a fresh player that
// already draws into a fresh display.
class MediaDisplayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        qputenv("PENWICK_AUDIO_OUTPUT", "null");
        folder = new QTemporaryDir;
        // An empty path here makes every test of the suite fail in SetUp.
        clip = TestVideos::Make(folder->path(), QStringLiteral("clip.mp4"));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the folder together with the clip in it.
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_FALSE(clip.isEmpty());
        player = std::make_unique<VideoPlayer>();
        display = std::make_unique<VideoDisplay>();
        player->SetDisplay(display.get());
    }

    // Shows frame 20 of the clip, held paused, in a display of `size`.
    void showHeldPicture(QSize size)
    {
        // The resize comes before Start, so the first picture is already placed for this size.
        display->resize(size);
        player->SetFileName(clip);
        player->SetPaused(true);
        player->Start();
        // Waits for the first picture before seeking. SeekAndSettle counts pictures from the
        // moment it is called, so a late first picture could otherwise pass for the frame-20 one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return display->HasPicture(); }, kWaitMs));
        ASSERT_TRUE(SeekAndSettle(*player, *display, 20));
    }

    // Static, so the clip is made once per suite; inline lets it be defined inside the class.
    static inline QTemporaryDir *folder = nullptr;
    static inline QString clip;
    std::unique_ptr<VideoPlayer> player;
    std::unique_ptr<VideoDisplay> display;
};

TEST_F(MediaDisplayTest, PictureIsDrawnInItsPlaceOnWhite)
{
    display->resize(400, 100);
    // With no picture size known, the fit covers the whole area, as in the fit table's
    // unknown-size case.
    EXPECT_EQ(display->ImageWidth(), 400) << "no picture size known yet";
    EXPECT_EQ(display->ImageLeft(), 0);

    showHeldPicture({ 400, 100 });
    EXPECT_EQ(display->Width(), 400);
    // The same result as the table's wide-area case: 133 wide at x 133.
    EXPECT_EQ(display->ImageWidth(), 133);
    EXPECT_EQ(display->ImageLeft(), 133);

    const QImage shown = display->Grab();
    ASSERT_EQ(shown.size(), QSize(400, 100));
    // Points just outside the picture: x 132 is left of its first column, x 266 is the first
    // column after 133+133, and two corners.
    for (const QPoint &outside :
        { QPoint(0, 0), QPoint(132, 50), QPoint(266, 50), QPoint(399, 99) })
        EXPECT_EQ(shown.pixel(outside), qRgb(255, 255, 255)) << outside.x();
    // The test picture is colourful: its drawn part is far from all white.
    int white = 0;
    // Samples the middle row across exactly the picture's 133 columns.
    for (int x = 133; x < 266; ++x)
        white += shown.pixel(x, 50) == qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_LT(white, 40);

    // A new size redraws the held picture at that size.
    display->resize(200, 300);
    // 200x300 fits the picture as 200x150 with top 75, so (100,150) is its centre.
    EXPECT_EQ(display->ImageWidth(), 200);
    EXPECT_EQ(display->ImageLeft(), 0);
    EXPECT_NE(display->Grab().pixel(100, 150), qRgb(255, 255, 255));
}

TEST_F(MediaDisplayTest, PictureOfWidePixelsKeepsItsShownProportions)
{
    const QString wide = TestVideos::Make(folder->path(), QStringLiteral("wide.mp4"),
        { .seconds = 1.0, .audio = false, .pixelAspect = 2 });
    ASSERT_FALSE(wide.isEmpty());
    display->resize(640, 480);
    player->SetFileName(wide);
    player->SetPaused(true);
    // Stored 160 x 120, shown 320 x 120: 640 x 240 in the middle of the display,
    // known when the start is reported, as the caller lays its controls out then.
    QRect atStart;
    // Captures the rect at the moment the start is reported. A default QRect is invalid until
    // assigned, which is what the wait checks.
    player->OnStarted = [&](QObject *) { atStart = display->ImageRect(); };
    player->Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return atStart.isValid(); }, kWaitMs));
    // Shown as 320x120, the picture is 8:3, so in 640x480 it is 640x240 at top (480-240)/2 = 120.
    EXPECT_EQ(atStart, QRect(0, 120, 640, 240));
}

TEST_F(MediaDisplayTest, RenderModesAreDifferentResamplingMethods)
{
    // A size unlike the picture's own, so that every mode has to resample.
    showHeldPicture({ 437, 301 });
    QImage pictures[3];
    const DisplayRenderMode modes[] = { rmSuper, rmCubic, rmFast };
    // The player is held paused, so each Grab shows the same picture drawn with the mode just set.
    for (int i = 0; i < 3; ++i) {
        display->SetRenderMode(modes[i]);
        EXPECT_EQ(display->RenderMode(), modes[i]);
        pictures[i] = display->Grab();
    }
    EXPECT_NE(pictures[0], pictures[1]);
    EXPECT_NE(pictures[1], pictures[2]);
    EXPECT_NE(pictures[0], pictures[2]);
    // Back to the first mode gives the first picture again.
    display->SetRenderMode(rmSuper);
    // Equal results after returning to rmSuper show that the output depends on the mode alone, not
    // on the order of switching.
    EXPECT_EQ(display->Grab(), pictures[0]);
}

TEST_F(MediaDisplayTest, ClearLeavesTheDisplayWhite)
{
    showHeldPicture({ 160, 120 });
    ASSERT_TRUE(display->HasPicture());
    display->Clear();
    EXPECT_FALSE(display->HasPicture());
    QImage white(display->size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(display->Grab(), white);
    // A resize after Clear does not bring the held picture back.
    display->resize(200, 150);
    // Scaling a white image keeps it white, which gives the expected picture at the new size.
    white = white.scaled(200, 150);
    EXPECT_EQ(display->Grab(), white);
}

TEST_F(MediaDisplayTest, EitherSideMayGoFirst)
{
    showHeldPicture({ 160, 120 });
    // The display goes first, while the player is still attached to it and holds a picture.
    display.reset();
    player->SetCurrentFrame(30); // renders with no display
    // Gives the frame change time to be decoded and rendered with no display to draw into.
    QTest::qWait(200);
    player->Stop();

    // Now the reverse order: the player is destroyed while attached, and the display must still
    // clear and resize without a picture.
    display = std::make_unique<VideoDisplay>();
    player->SetDisplay(display.get());
    player.reset();
    display->Clear();
    display->resize(100, 100);
    EXPECT_FALSE(display->HasPicture());
}

} // namespace
