// The chapter frame's arithmetic: seek presses, time texts, resampling bands,
// the control row, the continuous-play order and the shown form of a title.
#include "chapters/ChapterMath.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using namespace ChapterMath;

// Channel from 8 to 354, thumb 20: span 336.
TEST(ChapterMath, SeekPressesOfTheWorkedExample)
{
    const struct
    {
        int x;
        int max;
        int expected;
    } cases[] = {
        { 180, 18000, 9000 }, // n 168, the middle
        { 350, 18000, 18107 }, // n 338: 18107.14, beyond Max (the bar clamps it)
        { 400, 18000, 18000 }, // right of the channel: the whole span
        { 10, 18000, 0 }, // p 6 left of the channel
        { 12, 18000, 0 }, // p 8: at the left edge
        { 359, 18000, 18000 }, // p 355 > R: the whole span
        { 358, 18000, 18536 }, // p 354 = R is still inside: n 346
        { 36, 7, 0 }, // 0.5 goes to 0
        { 84, 7, 2 }, // 1.5 goes to 2
        { 132, 7, 2 }, // 2.5 goes to 2
        { 180, 7, 4 }, // 3.5 goes to 4
        { 180, 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " max " << c.max);
        EXPECT_EQ(SeekPosition(c.x, 8, 354, 20, c.max), c.expected);
    }
}

TEST(ChapterMath, SeekOnAChannelWithoutSpanGivesZero)
{
    // span = (R - L) - thumb / 2: 0 and below must not divide.
    EXPECT_EQ(SeekPosition(50, 8, 18, 20, 1000), 0);
    EXPECT_EQ(SeekPosition(50, 8, 10, 20, 1000), 0);
    EXPECT_EQ(SeekPosition(50, 8, 18, 21, 1000), 0) << "the halving truncates: 10 - 10";
    EXPECT_NE(SeekPosition(50, 8, 19, 20, 1000), 0) << "span 1";
}

TEST(ChapterMath, SeekOnALongChapterDoesNotWrap)
{
    // Hours of frames on a wide bar: the product is above 2^31.
    const int max = 1000000;
    EXPECT_EQ(SeekPosition(4 + 8 + 3000, 8, 4008 + 5, 10, max), 750000);
}

TEST(ChapterMath, TimeTexts)
{
    constexpr qint64 Second = 10'000'000;
    const struct
    {
        qint64 time;
        const char *text;
    } cases[] = {
        { 0, "0:00" },
        { 5 * Second, "0:05" },
        { 9 * Second + 9'990'000, "0:09" },
        { 65 * Second, "1:05" },
        { 3600 * Second, "60:00" },
        { (9 * 60 + 59) * Second + Second / 2, "9:59" },
        { (65 * 60 + 5) * Second, "65:05" },
        { 9'999, "0:00" },
        { 10 * Second, "0:10" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeText(c.time), QLatin1String(c.text)) << c.time;
    EXPECT_EQ(StoppedTimeText, QLatin1String("0.00"));
}

TEST(ChapterMath, ResampleBandsByDisplayWidth)
{
    const struct
    {
        int width;
        ResampleBand band;
    } cases[] = {
        { 0, ResampleBand::Super },
        { 640, ResampleBand::Super },
        { 641, ResampleBand::Cubic },
        { 1279, ResampleBand::Cubic },
        { 1280, ResampleBand::Cubic },
        { 1281, ResampleBand::Fast },
        { 4000, ResampleBand::Fast },
    };
    for (const auto &c : cases)
        EXPECT_EQ(BandForWidth(c.width), c.band) << c.width;
}

TEST(ChapterMath, RowFollowsThePicture)
{
    const struct
    {
        const char *name;
        int imageWidth;
        int imageLeft;
        RowLayout expected;
    } cases[] = {
        // The designed frame: 796 wide, a picture filling it.
        { "designed", 796, 0, { 0, 36 + 544, 544 } },
        { "pillarbox", 725, 35, { 31, 36 + 473, 473 } },
        { "just fits", 252, 100, { 96, 36, 0 } },
        { "too narrow", 200, 300, { 296, 36, 0 } },
        { "left edge under 4", 500, 2, { 0, 36 + 248, 248 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RowLayout row = LayRow(c.imageWidth, c.imageLeft, 60, 36, 36);
        EXPECT_EQ(row.spacerWidth, c.expected.spacerWidth);
        EXPECT_EQ(row.seekBarLeft, c.expected.seekBarLeft);
        EXPECT_EQ(row.seekBarWidth, c.expected.seekBarWidth);
    }
}

TEST(ChapterMath, NextChapterWrapsAfterTheEighth)
{
    for (int chapter = 1; chapter <= 7; ++chapter)
        EXPECT_EQ(NextChapter(chapter), chapter + 1);
    EXPECT_EQ(NextChapter(8), 1);
}

// A title is shortened by the characters a reader sees: a symbol of two
// UTF-16 units or a letter with combining accents is one character and is
// never cut apart.
TEST(ChapterMath, ShownTitleKeepsTheFirst200CharactersWhole)
{
    const QString ellipsis(QChar(0x2026));
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two units
    const QString accented = QString::fromUtf8("e\xCC\x81\xCC\xA3"); // e, two accents
    const auto times = [](const QString &text, int count) { return text.repeated(count); };
    const struct
    {
        const char *name;
        QString title;
        QString shown;
    } cases[] = {
        { "short", QStringLiteral("Introduction"), QStringLiteral("Introduction") },
        { "empty", QString(), QString() },
        { "200 letters", times(QStringLiteral("a"), 200), times(QStringLiteral("a"), 200) },
        { "201 letters", times(QStringLiteral("a"), 201),
            times(QStringLiteral("a"), 200) + ellipsis },
        { "5000 letters", times(QStringLiteral("b"), 5000),
            times(QStringLiteral("b"), 200) + ellipsis },
        { "symbols of two units", times(grin, 250), times(grin, 200) + ellipsis },
        { "199 letters, then a symbol of two units",
            times(QStringLiteral("a"), 199) + times(grin, 2),
            times(QStringLiteral("a"), 199) + grin + ellipsis },
        { "accented letters", times(accented, 201), times(accented, 200) + ellipsis },
        { "200 accented letters", times(accented, 200), times(accented, 200) },
        { "line breaks", QStringLiteral("One\r\nTwo\nThree\tFour") + QChar(0x2028) + "Five",
            QStringLiteral("One  Two Three Four Five") },
        { "many line breaks", times(QStringLiteral("\n"), 300),
            times(QStringLiteral(" "), 200) + ellipsis },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownTitle(c.title).toStdString(), c.shown.toStdString());
    }
}

} // namespace
