#include "platform/settings/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

// A 1024 x 768 screen with a 28-pixel panel along its top.
const QRect Area(0, 28, 1024, 740);

TEST(ScreenFit, FitInsideMovesTheLeastAndShrinksOnlyWhatCannotFit)
{
    struct Case
    {
        const char *name;
        QRect frame;
        QRect expected;
    };
    const Case cases[] = {
        { "inside stays", { 100, 100, 400, 300 }, { 100, 100, 400, 300 } },
        { "exactly the area stays", Area, Area },
        { "past the right edge moves left", { 101, 100, 1024, 700 }, { 0, 68, 1024, 700 } },
        { "below the bottom moves up", { 10, 500, 400, 300 }, { 10, 468, 400, 300 } },
        { "under the panel moves down", { 10, 0, 400, 300 }, { 10, 28, 400, 300 } },
        { "left of the screen moves right", { -50, 100, 400, 300 }, { 0, 100, 400, 300 } },
        { "taller than the area is limited and kept at the top", { 10, 10, 914, 800 },
            { 10, 28, 914, 740 } },
        { "larger both ways fills the area", { -500, -500, 5000, 5000 }, Area },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::FitInside(c.frame, Area), c.expected);
    }
}

TEST(ScreenFit, MoveInsideKeepsTheSizeAndTheTopLeftWhereItCannotFit)
{
    struct Case
    {
        const char *name;
        QRect frame;
        QRect expected;
    };
    const Case cases[] = {
        { "inside stays", { 100, 100, 400, 300 }, { 100, 100, 400, 300 } },
        { "past the right edge moves left", { 101, 100, 1000, 700 }, { 24, 68, 1000, 700 } },
        { "wider than the area: left edges meet", { 300, 100, 1026, 300 }, { 0, 100, 1026, 300 } },
        { "taller than the area: top edges meet", { 10, 500, 400, 800 }, { 10, 28, 400, 800 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::MoveInside(c.frame, Area), c.expected);
    }
}

TEST(ScreenFit, NoKnownAreaLeavesTheFrameAsItIs)
{
    const QRect frame(5000, 5000, 300, 200);
    EXPECT_EQ(ScreenFit::FitInside(frame, QRect()), frame);
    EXPECT_EQ(ScreenFit::MoveInside(frame, QRect()), frame);
}

} // namespace
