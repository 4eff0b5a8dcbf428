/*
 * Tests the amortization helpers: decimal rounding, the minimum-payment percentage floor for a
 * balance and rate, and the payoff and number texts of the summary. The rounding and floor checks
 * are parameterised tables named through CaseName. The text checks run in the FixedSeparators
 * fixture, and one of them switches the separators partway through.
 */
#include "calculator/Amortization.h"

#include "platform/format/NumberFormat.h"

#include "support/CaseName.h"
#include "support/FixedSeparators.h"
#include <gtest/gtest.h>

#include <string>

namespace {

struct RoundCase
{
    const char *name;
    Extended x;
    int p;
    int d;
    Extended expected;
};

class RoundDecimalCases : public ::testing::TestWithParam<RoundCase>
{
};

// Each case is also run with the input and expected value negated, so rounding must be symmetric
// about zero: -52.5 at 0 places gives -53, not -52.
TEST_P(RoundDecimalCases, Rounds)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(RoundDecimal(c.x, c.p, c.d), c.expected);
    EXPECT_EQ(RoundDecimal(-c.x, c.p, c.d), -c.expected);
}

// Expected values are the extended numbers nearest to the decimal results,
// which is what a long double literal gives.
INSTANTIATE_TEST_SUITE_P(Amortization, RoundDecimalCases,
    ::testing::Values(RoundCase { "HalfDollarUp", 52.5L, 18, 0, 53.0L },
        RoundCase { "HalfCentUp", 0.005L, 18, 2, 0.01L },
        RoundCase { "BelowHalfCent", 0.004L, 18, 2, 0.0L },
        RoundCase { "CarryToTen", 9.995L, 18, 2, 10.0L },
        RoundCase { "HalfAtZeroDecimals", 0.5L, 18, 0, 1.0L },
        RoundCase { "WellBelowPlace", 0.0004L, 18, 2, 0.0L },
        RoundCase { "Interest", 31.32507L, 18, 2, 31.33L },
        RoundCase { "ProductBelowTie", 2100 * 0.0149167L, 18, 2, 31.33L },
        RoundCase { "MonthlyRate", 17.9L / 1200, 18, 7, 0.0149167L },
        RoundCase { "FloorPayment", 2100 * (0.0149167L + 0.002L), 18, 7, 35.52507L },
        RoundCase { "CentsKept", 2078.33L, 18, 2, 2078.33L },
        RoundCase { "FourDigitsTie", 12.345L, 4, 2, 12.35L },
        RoundCase { "FourDigitsLimit", 123.456L, 4, 2, 123.5L },
        RoundCase { "FourDigitsLarge", 98765.4L, 4, 2, 98770.0L },
        RoundCase { "FourDigitsCarry", 9.9996L, 4, 3, 10.0L }),
    CaseName());

// The assertion guards the premise. If the product lay above the tie, the 31.33 check would pass
// without showing anything. At 5 places the same product keeps 31.32507.
TEST(RoundDecimal, ProductLiesJustBelowItsDecimalTie)
{
    // Without the 18-digit step this product would round down to 31.32.
    const Extended product = 2100 * 0.0149167L;
    ASSERT_LT(product, 31.32507L + 1e-16L);
    EXPECT_EQ(RoundDecimal(product, 18, 2), 31.33L);
    EXPECT_EQ(RoundDecimal(product, 18, 5), 31.32507L);
}

struct FloorCase
{
    const char *name;
    Extended balance;
    Extended apr;
    Extended floor;
};

class FloorCases : public ::testing::TestWithParam<FloorCase>
{
};

TEST_P(FloorCases, Floor)
{
    EXPECT_EQ(MinPmtPctFloor(GetParam().balance, GetParam().apr), GetParam().floor);
}

// The small-balance cases follow 15 / balance x 100: a balance of 500 gives 3.0, 15 gives 100, 10
// gives 150 and 1 gives 1500. A zero balance gives 0.
INSTANTIATE_TEST_SUITE_P(Amortization, FloorCases,
    ::testing::Values(FloorCase { "Default", 2100, 17.9L, 1.7L },
        FloorCase { "RaisedToFifteen", 500, 17.9L, 3.0L },
        FloorCase { "HighestRate", 50000, 36, 3.2L },
        FloorCase { "HighestPositiveSchedule", 50000, 35.39L, 3.1L },
        FloorCase { "NoInterest", 2100, 0, 0.7L }, FloorCase { "NoInterestTie", 30000, 0, 0.1L },
        FloorCase { "NoInterestAboveTie", 30001, 0, 0.0L },
        FloorCase { "NoInterestLargest", 50000, 0, 0.0L },
        FloorCase { "FifteenDollars", 15, 17.9L, 100.0L },
        FloorCase { "FifteenDollarsHighestRate", 15, 36, 100.0L },
        FloorCase { "AboveHundred", 10, 17.9L, 150.0L },
        FloorCase { "OneDollar", 1, 17.9L, 1500.0L }, FloorCase { "ZeroBalance", 0, 17.9L, 0.0L }),
    CaseName());

using SummaryFormatTest = FixedSeparators;

// Below 12 months only months are shown, with "Mo" for 1. From 12 on, years come first, with "Yr"
// only for 1. Years are grouped like numbers: 12 x 1234 + 2 = 14810 months gives "1,234 Yrs 2
// Mos".
TEST_F(SummaryFormatTest, PayoffTexts)
{
    const std::pair<int, const char *> table[] = { { 0, "0 Mos" }, { 1, "1 Mo" }, { 11, "11 Mos" },
        { 12, "1 Yr 0 Mos" }, { 13, "1 Yr 1 Mo" }, { 24, "2 Yrs 0 Mos" }, { 25, "2 Yrs 1 Mo" },
        { 185, "15 Yrs 5 Mos" }, { 3334, "277 Yrs 10 Mos" }, { 3228, "269 Yrs 0 Mos" },
        { 12 * 1234 + 2, "1,234 Yrs 2 Mos" } };
    // The month count is streamed on failure so that the failing row is named.
    for (const auto &[months, text] : table)
        EXPECT_EQ(PayoffText(months), QString::fromUtf8(text)) << months;
}

// FormatNumber rounds like RoundDecimal: 52.5 at 0 places gives 53, and the product just below its
// tie still gives 31.33.
TEST_F(SummaryFormatTest, NumbersUseRoundDecimalsDigitsAndTheUsersSeparators)
{
    EXPECT_EQ(FormatNumber(53, 2), "53.00");
    EXPECT_EQ(FormatNumber(2539.03L, 2), "2,539.03");
    EXPECT_EQ(FormatNumber(3334, 0), "3,334");
    EXPECT_EQ(FormatNumber(52.5L, 0), "53");
    EXPECT_EQ(FormatNumber(2100 * 0.0149167L, 2), "31.33");
    EXPECT_EQ(FormatNumber(0, 2), "0.00");
    // After this call, thousands are grouped with "." and decimals marked with ",", as both of the
    // following checks show, including the year count in PayoffText.
    SetNumberSeparators({ QStringLiteral("."), QStringLiteral(",") });
    EXPECT_EQ(FormatNumber(1020131.91L, 2), "1.020.131,91");
    EXPECT_EQ(PayoffText(12 * 1234), "1.234 Yrs 0 Mos");
}

} // namespace
