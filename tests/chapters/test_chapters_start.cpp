// Starting a chapter: the window keeps answering while a chapter starts, a
// chapter that cannot start is refused soon and before its pictures are
// decoded, and a long title leaves the reason in sight.
#include "test_chapters_support.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace {

// Within this time of its choice a chapter that cannot start is refused.
constexpr int RefusedWithinMs = 2500;
// The longest the event loop may go without running a 10 ms timer. It waits
// for nothing while a chapter starts; the margin over 100 ms is for a loaded
// two-core machine.
constexpr int LongestGapMs = 250;

// A widget that counts its paints.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

class ChapterStart : public ChaptersFrame
{
protected:
    // Chapter 6 holds `video`.
    void setChapter6(const QByteArray &video)
    {
        ChangeContent(
            install.DataPath(), "UPDATE Chapters SET RawData = ? WHERE Chapter = 6", video);
    }
};

TEST_F(ChapterStart, AChapterWithoutPicturesIsRefusedSoonWhileTheWindowKeepsAnswering)
{
    const QString pictureless
        = TestVideos::MakePictureless(s_clips->path(), QStringLiteral("pictureless.mkv"));
    ASSERT_FALSE(pictureless.isEmpty());
    setChapter6(TestVideos::Head(pictureless, 1 << 30));

    PaintCounter painted;
    painted.resize(40, 40);
    painted.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&painted));
    QElapsedTimer clock;
    qint64 lastTick = -1;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastTick >= 0)
            longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        ++ticks;
        painted.update();
    });
    clock.start();
    ticker.start();
    // Chosen from the event loop, as a click chooses it.
    int ticksAtChoice = -1;
    int paintsAtChoice = -1;
    QTimer::singleShot(0, [&] {
        ticksAtChoice = ticks;
        paintsAtChoice = painted.paints;
        Application::guard([&] { frame->PlayChapter(6); });
    });
    ASSERT_TRUE(waitFor([&] { return !errors.isEmpty(); }, 15000));
    const qint64 refusedAfter = clock.elapsed();
    const int ticksAtRefusal = ticks;
    const int paintsAtRefusal = painted.paints;
    ticker.stop();

    EXPECT_EQ(errors.join('\n').toStdString(),
        "Chapter 6 \"Title 6\" cannot be played: it holds no picture that can be shown.");
    EXPECT_LT(refusedAfter, RefusedWithinMs);
    EXPECT_LE(longestGap, LongestGapMs) << "the event loop stood still";
    EXPECT_GT(ticksAtRefusal, ticksAtChoice) << "no timer ran during the start";
    EXPECT_GT(paintsAtRefusal, paintsAtChoice) << "nothing was painted during the start";
    // What a failed start leaves.
    EXPECT_EQ(caption(), "Play");
    EXPECT_TRUE(frame->TrackBar1->isEnabled());
    EXPECT_EQ(frame->Chapter(), 6);
    EXPECT_EQ(pane.text(), "Chapter 6:  Title 6");
    EXPECT_FALSE(player->Enabled());
    // The play button tries again and is refused the same way, as soon.
    errors.clear();
    clock.restart();
    QTest::mouseClick(frame->btnMagic, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !errors.isEmpty(); }, 15000));
    EXPECT_LT(clock.elapsed(), RefusedWithinMs);
    EXPECT_EQ(errors.join('\n').toStdString(),
        "Chapter 6 \"Title 6\" cannot be played: it holds no picture that can be shown.");
    EXPECT_EQ(caption(), "Play");
}

// Pictures larger than the program shows in time are refused by the size
// the file declares, before any is decoded; a file whose pictures are larger
// than its header says is refused by the decoder. Up to 4096 x 2160, either
// way round, a chapter plays.
TEST_F(ChapterStart, AChapterOfPicturesTooLargeIsRefusedBeforeAnyIsDecoded)
{
    // Silent H.264 in Matroska, whose header holds the picture size.
    const auto clip = [](int width, int height, double seconds, int fps) {
        return TestVideos::Make(s_clips->path(), QStringLiteral("%1x%2.mkv").arg(width).arg(height),
            { .seconds = seconds,
                .width = width,
                .height = height,
                .fps = fps,
                .audio = false,
                .format = "matroska" });
    };
    const QString small = clip(640, 360, 2, 25);
    const QString large = clip(5120, 2880, 0.2, 5);
    const QString uhd = clip(3840, 2160, 2, 2);
    ASSERT_FALSE(small.isEmpty() || large.isEmpty() || uhd.isEmpty());
    const QByteArray smallBytes = TestVideos::Head(small, 1 << 30);
    const QByteArray largeBytes = TestVideos::Head(large, 1 << 30);
    const QSize smallSize(640, 360);
    // Sizes are written with no-break spaces, so none is split across lines.
    const auto tooLarge = [](int width, int height) {
        return QStringLiteral("Chapter 6 \"Title 6\" cannot be played: its pictures, "
                              "%1\u00A0x\u00A0%2, are larger than 4096\u00A0x\u00A02160.")
            .arg(width)
            .arg(height);
    };

    const struct
    {
        const char *name;
        QByteArray video;
        // Empty: the chapter plays.
        QString refusal;
    } cases[] = {
        { "5120 x 2880", largeBytes, tooLarge(5120, 2880) },
        { "declared 8192 x 8192",
            TestVideos::WithDeclaredSize(smallBytes, smallSize, { 8192, 8192 }),
            tooLarge(8192, 8192) },
        { "declared 16384 x 16384",
            TestVideos::WithDeclaredSize(smallBytes, smallSize, { 16384, 16384 }),
            tooLarge(16384, 16384) },
        { "declared 4097 x 2160",
            TestVideos::WithDeclaredSize(smallBytes, smallSize, { 4097, 2160 }),
            tooLarge(4097, 2160) },
        { "declared 2160 x 4097",
            TestVideos::WithDeclaredSize(smallBytes, smallSize, { 2160, 4097 }),
            tooLarge(2160, 4097) },
        { "5120 x 2880 declared 640 x 360",
            TestVideos::WithDeclaredSize(largeBytes, { 5120, 2880 }, smallSize),
            QStringLiteral("Chapter 6 \"Title 6\" cannot be played: it holds no picture that can "
                           "be shown.") },
        { "3840 x 2160", TestVideos::Head(uhd, 1 << 30), QString() },
        { "declared 4096 x 2160",
            TestVideos::WithDeclaredSize(smallBytes, smallSize, { 4096, 2160 }), QString() },
        { "declared 2160 x 4096",
            TestVideos::WithDeclaredSize(smallBytes, smallSize, { 2160, 4096 }), QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.video.isEmpty());
        setChapter6(c.video);
        errors.clear();
        const int pictures = frame->VLImageDisplay1->PictureCount();
        QElapsedTimer clock;
        clock.start();
        Application::guard([&] { frame->PlayChapter(6); });
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return caption() == "Pause" || !errors.isEmpty(); }));
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
            EXPECT_TRUE(waitFor([&] { return frame->VLImageDisplay1->HasPicture(); }));
            continue;
        }
        EXPECT_TRUE(waitFor([&] { return !errors.isEmpty(); }, 15000)) << "not refused";
        EXPECT_LT(clock.elapsed(), RefusedWithinMs);
        EXPECT_EQ(errors.join('\n').toStdString(), c.refusal.toStdString());
        EXPECT_EQ(frame->VLImageDisplay1->PictureCount(), pictures) << "a picture was decoded";
        EXPECT_EQ(caption(), "Play");
    }
}

// A title of thousands of letters is shortened to its first 200 characters
// in the status pane and in a message, so the reason stays in sight.
TEST_F(ChapterStart, ALongTitleIsShortenedInThePaneAndInTheMessage)
{
    QString title;
    for (int i = 0; title.size() < 5000; ++i)
        title += QStringLiteral("Chapter%1 ").arg(i);
    title.truncate(5000);
    ChangeContent(install.DataPath(), "UPDATE Chapters SET Title = ? WHERE Chapter = 5", title);
    const QString shown = title.left(200) + QChar(0x2026);

    Application::guard([&] { frame->PlayChapter(5); });
    ASSERT_TRUE(waitFor([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(pane.text().toStdString(), (QStringLiteral("Chapter 5:  ") + shown).toStdString());
    EXPECT_EQ(errors.join('\n').toStdString(),
        QStringLiteral("Chapter 5 \"%1\" cannot be played: it is not a video file of a known "
                       "format.")
            .arg(shown)
            .toStdString());
}

} // namespace
