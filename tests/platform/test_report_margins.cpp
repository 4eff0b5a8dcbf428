#include "platform/report/ReportMargins.h"

#include "platform/report/ReportPageSetup.h"

#include "support/CaseName.h"
#include <gtest/gtest.h>

namespace {

struct MarginCase
{
    const char *name;
    PrinterMeasures printer;
    bool landscape;
    // Expected top, bottom, left, right in inches, as the page set-up gets them.
    long double top, bottom, left, right;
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

// What the page set-up ends with, in inches: a negative margin leaves the one
// it had (here the layout's bottom 0.6 and right 0.25 inch).
TEST(ReportMarginsApplied, NegativeMarginsKeepThePageSetUpsOwn)
{
    struct Case
    {
        const char *name;
        PrinterMeasures printer;
        ReportPageSetup::Orientation orientation;
        double top, bottom, left, right;
    };
    const Case cases[] = {
        { "Portrait", Laser, ReportPageSetup::Portrait, 0.17, 0.17, 0.1, 0.17 },
        { "Landscape", Laser, ReportPageSetup::Landscape, 0.1, 0.17, 0.17, 0.17 },
        { "BeyondLetter", { 600, 600, 5100, 6900, 100, 60 }, ReportPageSetup::Portrait, 0.17, 0.6,
            0.1, 0.25 },
    };
    for (const Case &c : cases) {
        ReportPageSetup setup;
        setup.PageOrientation = c.orientation;
        setup.MarginTopMm = 1.778;
        setup.MarginBottomMm = 15.24;
        setup.MarginLeftMm = 6.35;
        setup.MarginRightMm = 6.35;
        ApplyPrinterMargins(setup, c.printer);
        // Single precision on the way in.
        EXPECT_NEAR(setup.MarginTop(), c.top, 1e-6) << c.name;
        EXPECT_NEAR(setup.MarginBottom(), c.bottom, 1e-6) << c.name;
        EXPECT_NEAR(setup.MarginLeft(), c.left, 1e-6) << c.name;
        EXPECT_NEAR(setup.MarginRight(), c.right, 1e-6) << c.name;
    }
}

} // namespace
