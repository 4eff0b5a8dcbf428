#include "calculator/ReportMargins.h"

#include "support/CaseName.h"
#include <gtest/gtest.h>

namespace {

struct MarginCase
{
    const char *name;
    PrinterMeasures printer;
    bool landscape;
    // Expected top, bottom, left, right in inches, as the page set-up gets them.
    Extended top, bottom, left, right;
};

class ReportMarginCases : public ::testing::TestWithParam<MarginCase>
{
};

TEST_P(ReportMarginCases, FitsThePrintableArea)
{
    const MarginCase &c = GetParam();
    const ReportMargins m = OrientMargins(MarginsFromPrinter(c.printer), c.landscape);
    EXPECT_EQ(m.Top, c.top);
    EXPECT_EQ(m.Bottom, c.bottom);
    EXPECT_EQ(m.Left, c.left);
    EXPECT_EQ(m.Right, c.right);
}

// A 600 dpi printer whose 4940 x 6400 dot printable area starts 60 dots in and
// 100 down leaves 100 dots at the right and at the bottom of a Letter sheet.
constexpr PrinterMeasures Laser { 600, 600, 4940, 6400, 100, 60 };

INSTANTIATE_TEST_SUITE_P(Calculator, ReportMarginCases,
    ::testing::Values(MarginCase { "Portrait", Laser, false, 0.17L, 0.17L, 0.1L, 0.17L },
        MarginCase { "LandscapeTurnsTheSheet", Laser, true, 0.1L, 0.17L, 0.17L, 0.17L },
        // 75 dots at 600 dpi is exactly 0.125 inch: the tie goes away from zero.
        MarginCase { "EighthInchRoundsUp", { 600, 600, 4950, 6450, 75, 75 }, false, 0.13L, 0.13L,
            0.13L, 0.13L },
        // Different resolutions across and down each divide their own side.
        MarginCase { "UnevenResolution", { 300, 600, 2400, 6400, 100, 30 }, false, 0.17L, 0.17L,
            0.1L, 0.4L },
        // A printable area taller and wider than Letter (A4 on a wide printer)
        // leaves negative strips: they come out negative for the page set-up to ignore.
        MarginCase { "BeyondLetterIsNegative", { 600, 600, 5100, 6900, 100, 60 }, false, 0.17L,
            -0.67L, 0.1L, -0.1L },
        MarginCase { "NoResolutionGivesZero", { 0, 0, 0, 0, 0, 0 }, false, 0, 0, 0, 0 }),
    CaseName());

} // namespace
