/*
 * Checks BuildSchedule by comparing its rows and totals as formatted text, so each expectation
 * reads like the grid and summary fields. The fixture saves the process-wide number separators,
 * forces a comma for thousands and a dot for decimals, and puts the saved ones back afterwards.
 * defaults() supplies the worked example (2,100 at 17.9 % with 2.5 %), which each test copies and
 * overrides. rowText and summary turn a row or a whole schedule into one string, so a single
 * comparison covers every column.
 */
#include "calculator/Amortization.h"

#include "platform/format/NumberFormat.h"

#include "support/CaseName.h"
#include <QStringList>
#include <gtest/gtest.h>

#include <string>

namespace {

// Schedules are compared as the grid shows them, with English separators.
class ScheduleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The separators must be saved before they are overwritten. TearDown restores them, so
        // later tests in the same process see the original setting.
        saved = CurrentNumberSeparators();
        SetNumberSeparators({ QStringLiteral(","), QStringLiteral(".") });
    }
    void TearDown() override { SetNumberSeparators(saved); }

    static ScheduleInputs defaults()
    {
        // Fields not set here keep the values ScheduleInputs starts with. The tests that build
        // ScheduleInputs themselves rely on the same starting values.
        ScheduleInputs in;
        in.Balance = 2100;
        in.APR = 17.9L;
        in.MinPmtPct = 2.5L;
        return in;
    }

    static QString money(double value)
    {
        // The pattern groups thousands and always shows two decimals, so 2078.33 gives "2,078.33"
        // and 0 gives "0.00".
        return FormatFloat(QStringLiteral("#,###,##0.00"), value);
    }

    // "Balance, Payment, Interest, Principal, New Balance" of one row.
    static QString rowText(const ScheduleRow &row)
    {
        return QStringList { money(row.Balance), money(row.Payment), money(row.Interest),
            money(row.Principal), money(row.NewBalance) }
            .join(QStringLiteral(", "));
    }

    static QString summary(const Schedule &s, Extended balance)
    {
        // The fields are monthly payment, total interest, total paid, months and payoff text.
        // Total paid is the balance plus the total interest, worked out here, so the caller passes
        // the balance in.
        return QStringList { FormatNumber(s.MonthlyPayment, 2), FormatNumber(s.TotalInterest, 2),
            FormatNumber(balance + s.TotalInterest, 2), FormatNumber(s.Months, 0),
            PayoffText(s.Months) }
            .join(QStringLiteral(" / "));
    }

    // Holds the separators that were active before SetUp, for TearDown to restore.
    NumberSeparators saved;
};

TEST_F(ScheduleTest, WorkedExampleRowByRow)
{
    // Row 1 traced: 2.5 % of 2,100 is 52.50, paid as 53.00. Interest is 2,100 × 17.9 % / 12 =
    // 31.325, shown as 31.33. Principal is 53.00 − 31.33 = 21.67. In row 3, 2.5 % of 2,057.33 is
    // 51.43, paid as 51.00, so payments go to the nearest whole dollar.
    const Schedule s = BuildSchedule(defaults());
    // Asserted rather than expected, because the loop below indexes rows up to 185.
    ASSERT_EQ(s.Rows.size(), 185u);
    ASSERT_TRUE(s.HasMonths);
    const std::pair<int, const char *> rows[] = { { 1, "2,100.00, 53.00, 31.33, 21.67, 2,078.33" },
        { 2, "2,078.33, 52.00, 31.00, 21.00, 2,057.33" },
        { 3, "2,057.33, 51.00, 30.69, 20.31, 2,037.02" },
        { 183, "42.76, 15.00, 0.64, 14.36, 28.40" }, { 184, "28.40, 15.00, 0.42, 14.58, 13.82" },
        { 185, "13.82, 14.03, 0.21, 13.82, 0.00" } };
    // Pmt numbers start at 1, so payment n sits at index n − 1. Rows 183 to 185 show payments held
    // at 15.00, and a last payment of 13.82 + 0.21 = 14.03 that clears the balance exactly.
    for (const auto &[pmt, text] : rows) {
        const ScheduleRow &row = s.Rows[static_cast<std::size_t>(pmt - 1)];
        EXPECT_EQ(row.Pmt, pmt);
        EXPECT_EQ(rowText(row), QString::fromUtf8(text)) << "Pmt " << pmt;
    }
    // An exact comparison: the first payment is a whole number of dollars.
    EXPECT_EQ(s.MonthlyPayment, 53.0L);
    // 2,100 + 2,539.03 = 4,639.03, and 185 months is 15 × 12 + 5.
    EXPECT_EQ(summary(s, 2100), "53.00 / 2,539.03 / 4,639.03 / 185 / 15 Yrs 5 Mos");
}

// One variant of the worked example. summary and lastRow are written in the summary and rowText
// formats.
struct VariantCase
{
    const char *name;
    bool constant;
    int extra;
    Extended pct;
    const char *summary;
    const char *lastRow;
};

class ScheduleVariants : public ScheduleTest, public ::testing::WithParamInterface<VariantCase>
{
};

TEST_P(ScheduleVariants, SummaryAndLastRow)
{
    // Only the constant-payment flag, the extra money and the percentage differ from the worked
    // example.
    ScheduleInputs in = defaults();
    in.ConstantPayment = GetParam().constant;
    in.ExtraMoney = GetParam().extra;
    in.MinPmtPct = GetParam().pct;
    const Schedule s = BuildSchedule(in);
    EXPECT_EQ(summary(s, in.Balance), QString::fromUtf8(GetParam().summary));
    // Asserted, because back() on an empty vector is undefined.
    ASSERT_FALSE(s.Rows.empty());
    EXPECT_EQ(rowText(s.Rows.back()), QString::fromUtf8(GetParam().lastRow));
}

// A constant payment keeps 53.00 throughout, giving 61 months ("1 Mo" in the singular). Extra 50
// raises the first payment to 103.00. At 1.7 %, the floor for 2,100 at 17.9 %, the schedule runs
// 563 months.
INSTANTIATE_TEST_SUITE_P(Amortization, ScheduleVariants,
    ::testing::Values(
        VariantCase { "ConstantPayment", true, 0, 2.5L,
            "53.00 / 1,100.63 / 3,200.63 / 61 / 5 Yrs 1 Mo", "20.33, 20.63, 0.30, 20.33, 0.00" },
        VariantCase { "ExtraFifty", false, 50, 2.5L,
            "103.00 / 529.30 / 2,629.30 / 35 / 2 Yrs 11 Mos", "41.68, 42.30, 0.62, 41.68, 0.00" },
        VariantCase { "ExtraFiftyConstant", true, 50, 2.5L,
            "103.00 / 422.54 / 2,522.54 / 25 / 2 Yrs 1 Mo", "49.80, 50.54, 0.74, 49.80, 0.00" },
        VariantCase { "AtTheFloor", false, 0, 1.7L,
            "36.00 / 10,043.91 / 12,143.91 / 563 / 46 Yrs 11 Mos",
            "1.88, 1.91, 0.03, 1.88, 0.00" }),
    CaseName());

TEST_F(ScheduleTest, PercentageRaisedToTheFloor)
{
    // 500 at 17.9 % with 2.5 is below the floor 3.0; the frame raises it.
    ScheduleInputs in = defaults();
    in.Balance = 500;
    // The floor depends on both the balance and the rate. For 500 at 17.9 % it is 3.0, so the
    // first payment is 3 % of 500 = 15.00.
    in.MinPmtPct = MinPmtPctFloor(in.Balance, in.APR);
    const Schedule s = BuildSchedule(in);
    EXPECT_EQ(summary(s, in.Balance), "15.00 / 196.60 / 696.60 / 47 / 3 Yrs 11 Mos");
}

TEST_F(ScheduleTest, ZeroBalanceHasNoMonths)
{
    ScheduleInputs in = defaults();
    // With nothing owed there are no rows. The schedule still counts as paid off, and
    // PayoffText(0) uses the plural "Mos".
    in.Balance = 0;
    const Schedule s = BuildSchedule(in);
    EXPECT_TRUE(s.Rows.empty());
    EXPECT_FALSE(s.HasMonths);
    EXPECT_TRUE(s.PaysOff);
    EXPECT_EQ(FormatNumber(s.TotalInterest, 2), "0.00");
    EXPECT_EQ(FormatNumber(in.Balance + s.TotalInterest, 2), "0.00");
    EXPECT_EQ(FormatNumber(s.Months, 0), "0");
    EXPECT_EQ(PayoffText(s.Months), "0 Mos");
}

TEST_F(ScheduleTest, SmallBalancesAboveAHundredPercent)
{
    ScheduleInputs in = defaults();
    in.Balance = 10;
    in.MinPmtPct = 150.0L;
    // 150 % of 10 would be 15.00, but the only row pays 10.15: the balance plus 0.15 interest (10
    // × 17.9 % / 12 ≈ 0.149).
    Schedule s = BuildSchedule(in);
    ASSERT_EQ(s.Rows.size(), 1u);
    EXPECT_EQ(rowText(s.Rows[0]), "10.00, 10.15, 0.15, 10.00, 0.00");
    EXPECT_EQ(FormatNumber(s.MonthlyPayment, 2), "10.15");
    EXPECT_EQ(PayoffText(s.Months), "1 Mo");

    in.Balance = 15;
    in.MinPmtPct = 100.0L;
    // 100 % of 15 is 15.00. Interest is 0.22, so principal is 14.78 and 0.22 is left over for a
    // second row.
    s = BuildSchedule(in);
    ASSERT_EQ(s.Rows.size(), 2u);
    EXPECT_EQ(rowText(s.Rows[0]), "15.00, 15.00, 0.22, 14.78, 0.22");
    EXPECT_EQ(rowText(s.Rows[1]), "0.22, 0.22, 0.00, 0.22, 0.00");
}

TEST_F(ScheduleTest, NoInterest)
{
    ScheduleInputs in = defaults();
    in.APR = 0;
    // 0.7 % of 2,100 is 14.70, yet each payment is 15.00, so the payment never drops below 15
    // here. Then 2,100 / 15 = 140 rows exactly.
    in.MinPmtPct = 0.7L;
    const Schedule s = BuildSchedule(in);
    ASSERT_EQ(s.Rows.size(), 140u);
    for (const ScheduleRow &row : s.Rows) {
        EXPECT_EQ(row.Payment, 15.0) << row.Pmt;
        EXPECT_EQ(row.Interest, 0.0) << row.Pmt;
    }
    EXPECT_EQ(FormatNumber(s.TotalInterest, 2), "0.00");
}

TEST_F(ScheduleTest, LongestSchedules)
{
    ScheduleInputs in;
    in.Balance = 50000;
    in.APR = 0;
    in.MinPmtPct = 0;
    // With no interest and no percentage, payments stay at 15.00. 3,333 of them pay 49,995,
    // leaving a last payment of 5.00, so there are 3,334 rows. 3,334 months is 277 × 12 + 10.
    Schedule s = BuildSchedule(in);
    ASSERT_EQ(s.Rows.size(), 3334u);
    EXPECT_EQ(FormatNumber(s.Months, 0), "3,334");
    EXPECT_EQ(PayoffText(s.Months), "277 Yrs 10 Mos");
    EXPECT_EQ(money(s.Rows.back().Payment), "5.00");
    // Index 3332 is payment 3,333, the last full one.
    EXPECT_EQ(s.Rows[3332].Payment, 15.0);

    in.APR = 35.39L;
    in.MinPmtPct = MinPmtPctFloor(in.Balance, in.APR);
    // An exact long double comparison: the floor for 50,000 at 35.39 % must equal the literal 3.1.
    // The first payment is then 3.1 % of 50,000 = 1,550.00, and 3,228 months is exactly 269 years.
    ASSERT_EQ(in.MinPmtPct, 3.1L);
    s = BuildSchedule(in);
    ASSERT_EQ(s.Rows.size(), 3228u);
    EXPECT_EQ(
        summary(s, in.Balance), "1,550.00 / 970,131.91 / 1,020,131.91 / 3,228 / 269 Yrs 0 Mos");
}

TEST_F(ScheduleTest, EveryScheduleAtOrAboveTheFloorEndsAtExactlyZero)
{
    // Across balances, rates and options: the last new balance is exactly 0,
    // no payment is 0, each row's balance is the previous new balance in
    // cents, and payments are whole dollars except the last.
    const Extended aprs[] = { 0, 0.01L, 9.99L, 17.9L, 24.37L, 36 };
    const int balances[] = { 1, 7, 14, 15, 16, 99, 338, 339, 500, 2100, 12345, 50000 };
    for (const Extended apr : aprs) {
        for (const int balance : balances) {
            for (int variant = 0; variant < 4; ++variant) {
                ScheduleInputs in;
                in.Balance = balance;
                in.APR = apr;
                // Variant 0 is at the floor, 1 adds a constant payment, 2 adds 25 extra and 3 is
                // 0.3 above the floor.
                in.MinPmtPct = MinPmtPctFloor(balance, apr) + (variant == 3 ? 0.3L : 0.0L);
                in.ConstantPayment = variant == 1;
                in.ExtraMoney = variant == 2 ? 25 : 0;
                const Schedule s = BuildSchedule(in);
                // Names the balance, rate and variant in any failure from the nested loops.
                SCOPED_TRACE(::testing::Message()
                    << balance << " at " << static_cast<double>(apr) << " variant " << variant);
                ASSERT_TRUE(s.PaysOff);
                ASSERT_FALSE(s.Rows.empty());
                EXPECT_EQ(s.Rows.back().NewBalance, 0.0);
                for (std::size_t i = 0; i < s.Rows.size(); ++i) {
                    const ScheduleRow &row = s.Rows[i];
                    ASSERT_GT(row.Payment, 0.0);
                    ASSERT_EQ(row.Pmt, static_cast<int>(i) + 1);
                    if (i > 0) {
                        // Compared as formatted cents, not as raw floating values.
                        ASSERT_EQ(money(row.Balance), money(s.Rows[i - 1].NewBalance));
                    }
                    if (i + 1 < s.Rows.size()) {
                        // Truncating to long and back only leaves the value unchanged if the
                        // payment is a whole dollar.
                        ASSERT_EQ(row.Payment, static_cast<double>(static_cast<long>(row.Payment)));
                    }
                }
            }
        }
    }
}

TEST_F(ScheduleTest, PaymentThatCannotCoverInterestStopsInsteadOfRunningForever)
{
    ScheduleInputs in;
    in.Balance = 50000;
    in.APR = 36;
    // 50,000 at 36 % accrues 1,500 a month, which the payment here cannot cover. The schedule
    // reports no payoff and keeps no rows, rather than looping.
    in.MinPmtPct = 0;
    Schedule s = BuildSchedule(in);
    EXPECT_FALSE(s.PaysOff);
    EXPECT_TRUE(s.Rows.empty());

    in.APR = 0;
    // With no interest and no absolute minimum, the payment does not reduce the balance, and the
    // result again reports no payoff.
    in.AbsoluteMinimumPayment = 0;
    s = BuildSchedule(in);
    EXPECT_FALSE(s.PaysOff);
}

} // namespace
