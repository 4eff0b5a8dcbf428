/*
 * Checks decimal rounding and float formatting. RoundedDecimal is compared with referenceRound, an
 * independent rounding done on printf's digit string, over 200,000 seeded random values, and then
 * on chosen ties, carries, zeros and NaN. FormatFloat runs through a table of format strings under
 * the FixedSeparators fixture, and one test changes the separators with SetNumberSeparators.
 * FormatDecimals is checked on how many decimal placeholders it counts.
 */
#include "platform/format/NumberFormat.h"

#include "support/CaseName.h"
#include "support/FixedSeparators.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

using NumberFormatTest = FixedSeparators;

// Independent text-based rounding: 18 digits from printf, then the decimal
// place applied to the digit string, read back with strtold.
long double referenceRound(long double x, int p, int d)
{
    // Zero has no digits to work on and returns positive zero.
    if (x == 0)
        return 0;
    char text[64];
    // %.17Le gives 18 significant digits, one before the point and 17 after it, followed by the
    // exponent.
    std::snprintf(text, sizeof text, "%.17Le", std::fabs(x));
    std::string digits;
    const char *c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.')
            digits += *c;
    // e is the number of digits before the decimal point: 1234.5678 prints as 1.2345678...e+03, so
    // e = 4.
    const int e = std::atoi(c + 1) + 1;
    // k is the number of significant digits kept, those up to d decimal places and at most p. For
    // 1234.5678 with d = 2, k = min(6, 18) = 6.
    const int k = std::min(e + d, p);
    // The first digit lies beyond the half-unit place: 0.0004 with d = 2 has e = -3 and k = -1,
    // which gives 0.
    if (k < 0)
        return 0;
    std::string kept;
    int exponent = 0;
    // When all 18 digits are kept, there is no later digit to round on.
    if (k >= 18) {
        kept = digits;
        exponent = e - 18;
    } else {
        kept = digits.substr(0, static_cast<std::size_t>(k));
        // Half up on the next digit: for 1234.5678, kept is 123456, and the next digit 7 raises it
        // to 123457, read back as 123457e-2.
        const bool up = digits[static_cast<std::size_t>(k)] >= '5';
        // k = 0 keeps no digits: 0.007 with d = 2 has e = -2, starts from "0", rounds up to "1"
        // and gives 1e-2.
        if (kept.empty())
            kept = "0";
        if (up) {
            int i = static_cast<int>(kept.size()) - 1;
            // The carry runs through trailing nines, and all nines gain a leading 1. For 999.6
            // with d = 0 this gives "1000" with exponent 0, since the exponent comes from k.
            while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
                kept[static_cast<std::size_t>(i--)] = '0';
            if (i < 0)
                kept.insert(kept.begin(), '1');
            else
                ++kept[static_cast<std::size_t>(i)];
            if (k == 0)
                kept = "1";
        }
        exponent = e - k;
    }
    const std::string number = kept + "e" + std::to_string(exponent);
    const long double value = std::strtold(number.c_str(), nullptr);
    // Any zero result is returned as positive zero, so a negative value rounded away loses its
    // sign.
    if (value == 0)
        return 0;
    return x < 0 ? -value : value;
}

TEST(RoundedDecimal, MatchesTextRoundTripOnRandomValues)
{
    // The fixed seed makes every run use the same values.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> exponent(-40, 70);
    std::uniform_int_distribution<int> decimals(0, 9);
    std::uniform_int_distribution<long long> cents(0, 5'000'000'000LL);
    for (int i = 0; i < 200'000; ++i) {
        long double x;
        if (i % 2 == 0) {
            // Products of cent amounts and seven-decimal rates, where ties and
            // near-ties sit.
            x = static_cast<long double>(cents(random)) / 100
                * (static_cast<long double>(cents(random) % 10'000'000) / 10'000'000);
        } else {
            // Setting the top bit gives a full 64-bit significand. ldexp then places x in
            // [2^(n-1), 2^n) for n from -40 to 70, roughly 1e-12 to 1e21.
            const auto bits = random();
            x = std::ldexp(static_cast<long double>(bits | (1ULL << 63)), exponent(random) - 64);
        }
        if (i % 3 == 0)
            x = -x;
        const int d = decimals(random);
        // Every fifth value is capped at 4 significant digits so the cap is exercised; the rest
        // use 18.
        const int p = i % 5 == 0 ? 4 : 18;
        const long double expected = referenceRound(x, p, d);
        const long double actual = DecimalToExtended(RoundedDecimal(x, p, d));
        // Compares the first ten bytes, the whole of an 80-bit x87 long double, so padding never
        // decides and -0 and +0 differ.
        ASSERT_EQ(0, std::memcmp(&expected, &actual, 10))
            << "x=" << static_cast<double>(x) << " p=" << p << " d=" << d;
    }
}

TEST(RoundedDecimal, EighteenDigitStepRoundsTiesToEven)
{
    // 10^16 + 0.25 has 19 significant digits ending in an exact 5.
    const DecimalNumber even = RoundedDecimal(10000000000000000.25L, 18, 2);
    // 10^16 + 0.25 is exact in a 64-bit significand. Its 19 digits 1000000000000000025 drop an
    // exact 5 after an even 2, so they stay at ...02 with exponent -1.
    EXPECT_EQ(even.Digits, 100000000000000002ULL);
    EXPECT_EQ(even.Exponent, -1);
    // .75 drops a 5 after an odd 7 and goes up to ...08. .375 leaves 75 beyond the 18th digit,
    // more than a tie, so it goes up to ...04.
    EXPECT_EQ(RoundedDecimal(10000000000000000.75L, 18, 2).Digits, 100000000000000008ULL);
    EXPECT_EQ(RoundedDecimal(10000000000000000.375L, 18, 2).Digits, 100000000000000004ULL);
}

TEST(RoundedDecimal, CarryAcrossAllDigitsAndZeroResults)
{
    // 9.995 with d = 2 carries through every digit to 10.
    const DecimalNumber carried = RoundedDecimal(9.995L, 18, 2);
    EXPECT_EQ(DecimalToExtended(carried), 10.0L);
    // -0.004 rounds to zero and carries no sign.
    EXPECT_FALSE(RoundedDecimal(-0.004L, 18, 2).Negative);
    EXPECT_EQ(RoundedDecimal(-0.004L, 18, 2).Digits, 0u);
    // -0.005 goes away from zero to -0.01 and keeps its sign.
    EXPECT_EQ(DecimalToExtended(RoundedDecimal(-0.005L, 18, 2)), -0.01L);
    // 1e-30 lies far below two decimal places and gives 0.
    EXPECT_EQ(DecimalToExtended(RoundedDecimal(1e-30L, 18, 2)), 0.0L);
    // 1e25 has one significant digit, well within the 18-digit cap.
    EXPECT_EQ(DecimalToExtended(RoundedDecimal(1e25L, 18, 2)), 1e25L);
    EXPECT_TRUE(std::isnan(DecimalToExtended(RoundedDecimal(NAN, 18, 2))));
}

// One row of the format table: the test name, the format, the value and the expected text.
struct FormatCase
{
    const char *name;
    const char *format;
    long double value;
    const char *text;
};

class FormatFloatCases : public NumberFormatTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(FormatFloatCases, Formats)
{
    EXPECT_EQ(FormatFloat(QString::fromUtf8(GetParam().format), GetParam().value),
        QString::fromUtf8(GetParam().text));
}

// Sections split by ';' serve positive, negative and zero values. The zero section is used when
// the value rounds to zero (0.001 gives nil). An empty negative section falls back to the first
// section with a minus sign. Quoted text is literal, 0 forces a digit, # drops an unneeded one,
// and an empty format prints the value in general form.
INSTANTIATE_TEST_SUITE_P(NumberFormat, FormatFloatCases,
    ::testing::Values(FormatCase { "GridMoney", "#,###,##0.00", 2078.33, "2,078.33" },
        FormatCase { "GridMillion", "#,###,##0.00", 1020131.91L, "1,020,131.91" },
        FormatCase { "GridZero", "#,###,##0.00", 0.0L, "0.00" },
        FormatCase { "GridSmall", "#,###,##0.00", 0.22, "0.22" },
        FormatCase { "TieAwayFromZero", "#,##0.00", 0.005L, "0.01" },
        FormatCase { "TieOnBinaryBelow", "#,##0.00", 2100 * 0.0149167L, "31.33" },
        FormatCase { "CarryIntoNewGroup", "#,##0.00", 999.995L, "1,000.00" },
        FormatCase { "NegativeWithoutSection", "#,##0.00", -1234.5L, "-1,234.50" },
        FormatCase { "NegativeRoundingToZeroHasNoSign", "#,##0.00", -0.004L, "0.00" },
        FormatCase { "NegativeSection", "#,##0.00;(#,##0.00)", -1234.5L, "(1,234.50)" },
        FormatCase { "NegativeSectionPositive", "#,##0.00;(#,##0.00)", 1234.5L, "1,234.50" },
        FormatCase { "ZeroSection", "#,##0.00;(#,##0.00);'nil'", 0.001L, "nil" },
        FormatCase { "EmptyNegativeSection", "0.0;;zero", -2.25L, "-2.3" },
        FormatCase { "Integer", "#,##0", 3334, "3,334" },
        FormatCase { "IntegerTie", "#,##0", 52.5L, "53" },
        FormatCase { "OptionalDecimals", "0.##", 3.1L, "3.1" },
        FormatCase { "OptionalDecimalsAllZero", "0.##", 3.001L, "3" },
        FormatCase { "MinimumDecimals", "0.0#", 3.0L, "3.0" },
        FormatCase { "LeadingZeros", "000", 7, "007" },
        FormatCase { "OptionalInteger", "#.00", 0.5L, ".50" },
        FormatCase { "NoIntegerPlaceholders", ".00", 12.5L, "12.50" },
        FormatCase { "Literals", "\"$\"#,##0.00' due'", 1500, "$1,500.00 due" },
        FormatCase { "PercentLiteral", "0.0 %", 17.95L, "18.0 %" },
        FormatCase { "General", "", 0.0149167L, "0.0149167" },
        FormatCase { "GeneralInteger", "", 2100, "2100" }),
    CaseName());

TEST_F(NumberFormatTest, UsesTheUsersSeparators)
{
    // Group separator first, then decimal separator, as the expected texts show.
    SetNumberSeparators({ QStringLiteral("."), QStringLiteral(",") });
    EXPECT_EQ(FormatFloat(QStringLiteral("#,###,##0.00"), 1020131.91L), "1.020.131,91");
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0"), 3334), "3.334");
    // A group separator outside ASCII must come through as that same single character.
    SetNumberSeparators({ QString(QChar(0x202F)), QStringLiteral(",") });
    EXPECT_EQ(
        FormatFloat(QStringLiteral("#,##0.0"), 12345.67L), QString("12") + QChar(0x202F) + "345,7");
}

TEST_F(NumberFormatTest, NonFiniteValues)
{
    // Non-finite values ignore the format and give fixed words.
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), INFINITY), "INF");
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), -INFINITY), "-INF");
    EXPECT_EQ(FormatFloat(QStringLiteral("0.00"), NAN), "NAN");
}

TEST(FormatDecimals, CountsTheFirstSectionsDecimalPlaceholders)
{
    // Only the first section counts: 2 here, and 0 for #,##0 even though its negative section has
    // three.
    EXPECT_EQ(FormatDecimals(QStringLiteral("#,##0.00;(#,##0.00)")), 2);
    // Optional # decimals count as well as 0 ones.
    EXPECT_EQ(FormatDecimals(QStringLiteral("0.0##")), 3);
    EXPECT_EQ(FormatDecimals(QStringLiteral("#,##0;(0.000)")), 0);
    // A point inside quotes is literal text, so the format has no decimal placeholders.
    EXPECT_EQ(FormatDecimals(QStringLiteral("'.00'0")), 0);
}

} // namespace
