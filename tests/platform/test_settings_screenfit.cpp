#include "platform/settings/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

// A 1024 x 768 screen with a 28-pixel panel along its top.
const QRect Area(0, 28, 1024, 740);

// Both rules move a frame the least distance into the area; FitInside also
// shrinks what cannot fit, MoveInside keeps the size and lets the left and
// top edges win.
TEST(ScreenFit, FramesAreMovedTheLeastAndShrunkOnlyByFitInside)
{
    struct Case
    {
        const char *name;
        QRect frame;
        QRect fitted;
        QRect moved;
    };
    const Case cases[] = {
        { "inside stays", { 100, 100, 400, 300 }, { 100, 100, 400, 300 }, { 100, 100, 400, 300 } },
        { "exactly the area stays", Area, Area, Area },
        { "past the right edge moves left", { 101, 100, 1024, 700 }, { 0, 68, 1024, 700 },
            { 0, 68, 1024, 700 } },
        { "below the bottom moves up", { 10, 500, 400, 300 }, { 10, 468, 400, 300 },
            { 10, 468, 400, 300 } },
        { "under the panel moves down", { 10, 0, 400, 300 }, { 10, 28, 400, 300 },
            { 10, 28, 400, 300 } },
        { "left of the screen moves right", { -50, 100, 400, 300 }, { 0, 100, 400, 300 },
            { 0, 100, 400, 300 } },
        { "wider than the area: left edges meet", { 300, 100, 1026, 300 }, { 0, 100, 1024, 300 },
            { 0, 100, 1026, 300 } },
        { "taller than the area: top edges meet", { 10, 10, 914, 800 }, { 10, 28, 914, 740 },
            { 10, 28, 914, 800 } },
        { "larger both ways", { -500, -500, 5000, 5000 }, Area, { 0, 28, 5000, 5000 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::FitInside(c.frame, Area), c.fitted);
        EXPECT_EQ(ScreenFit::MoveInside(c.frame, Area), c.moved);
    }
}

// A window never gets smaller than its minimum: FitInside shrinks a frame no
// further, grows one stored below it, and where the minimum is larger than
// the area the left and top edges win, so the title bar stays reachable.
TEST(ScreenFit, FitInsideKeepsTheMinimumSize)
{
    struct Case
    {
        const char *name;
        QRect frame;
        QSize minimum;
        QRect fitted;
    };
    const Case cases[] = {
        { "shrunk to the area, minimum smaller", { 300, 100, 1100, 800 }, { 960, 658 }, Area },
        { "shrunk to the minimum where that is wider than the area", { 300, 100, 1100, 500 },
            { 1050, 400 }, { 0, 100, 1050, 500 } },
        { "minimum larger both ways", { 300, 100, 1100, 800 }, { 1050, 760 },
            { 0, 28, 1050, 760 } },
        { "grown to the minimum, then moved inside", { 900, 600, 100, 100 }, { 200, 150 },
            { 824, 600, 200, 150 } },
        { "no minimum", { 300, 100, 1100, 800 }, {}, Area },
        { "stored with negative sizes: the minimum, moved inside", { 900, 600, -300, -200 },
            { 200, 150 }, { 824, 600, 200, 150 } },
        { "stored with no width: the minimum's", { 100, 100, 0, 300 }, { 200, 150 },
            { 100, 100, 200, 300 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::FitInside(c.frame, Area, c.minimum), c.fitted);
    }
}

TEST(ScreenFit, NoKnownAreaLeavesTheFrameAsItIs)
{
    const QRect frame(5000, 5000, 300, 200);
    EXPECT_EQ(ScreenFit::FitInside(frame, QRect()), frame);
    EXPECT_EQ(ScreenFit::MoveInside(frame, QRect()), frame);
    // Nor is a frame with no size and no minimum to give it one changed.
    const QRect empty(100, 100, -300, -200);
    EXPECT_EQ(ScreenFit::FitInside(empty, Area), empty);
}

} // namespace
