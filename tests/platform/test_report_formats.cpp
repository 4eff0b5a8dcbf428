/*
 * Table-driven checks of DisplayFormat under the separators fixed by FixedSeparators. FormatValue
 * renders a QVariant by value type and pattern. In a number pattern the semicolon separates the
 * positive and negative sections; in a boolean pattern it separates true and false. Numeric text
 * is read first and then formatted. ParseNumber reads text with the separators set per row and
 * returns no value when it refuses. Rows are expanded with INSTANTIATE_TEST_SUITE_P, with
 * CaseName() as the name generator.
 */
#include "platform/format/DisplayFormat.h"

#include "support/CaseName.h"
#include "support/FixedSeparators.h"
#include <gtest/gtest.h>

namespace {

using DisplayFormat::ValueType;

// expected is the exact text. value may be a number, text, a bool or empty, and type tells
// FormatValue how to read it.
struct FormatCase
{
    std::string name;
    QVariant value;
    ValueType type;
    QString format;
    QString expected;
};

class DisplayFormatTest : public FixedSeparators, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(DisplayFormatTest, FormatsTheValue)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(DisplayFormat::FormatValue(c.value, c.type, c.format), c.expected);
}

const QString Amount = QStringLiteral("#,0.00;(#,0.00)");
const QString Signed = QStringLiteral("#,0.00;-#,0.00");

// Integer 25 still shows two decimals under Amount. 0.125 is exact in binary, so 0.13 shows a true
// half-away tie. -0.001 rounds to 0.00 and drops its parentheses. Text that parses is reformatted,
// while n/a does not parse and prints unchanged. An empty QVariant gives empty text, and an empty
// pattern prints the value plainly.
INSTANTIATE_TEST_SUITE_P(ReportValues, DisplayFormatTest,
    ::testing::Values(
        FormatCase { "IntegerAsAmount", QVariant(25), ValueType::Integer, Amount, "25.00" },
        FormatCase { "RateKeepsTwoDecimals", QVariant(17.9), ValueType::Extended, Amount, "17.90" },
        FormatCase {
            "PercentOneDecimal", QVariant(2.5), ValueType::Extended, "#,0.0;(#,0.0)", "2.5" },
        FormatCase {
            "NegativeInParentheses", QVariant(-1234.5), ValueType::Extended, Amount, "(1,234.50)" },
        FormatCase {
            "NegativeWithMinus", QVariant(-1234.5), ValueType::Extended, Signed, "-1,234.50" },
        FormatCase { "WholeWithGrouping", QVariant(3334), ValueType::Integer, "#,0;-#,0", "3,334" },
        FormatCase { "FormatRoundsHalfAway", QVariant(0.125), ValueType::Extended, Amount, "0.13" },
        FormatCase { "ZeroCarriesNoSign", QVariant(-0.001), ValueType::Extended, Amount, "0.00" },
        FormatCase { "PlainTextForNumericField", QVariant(QStringLiteral("1500.00")),
            ValueType::Extended, Signed, "1,500.00" },
        FormatCase { "TextWithThousands", QVariant(QStringLiteral("2,539.03")), ValueType::Extended,
            Amount, "2,539.03" },
        FormatCase { "TextIntegerCount", QVariant(QStringLiteral("1,013")), ValueType::Integer,
            "#,0;-#,0", "1,013" },
        FormatCase { "TextNotANumberPrintsAsIs", QVariant(QStringLiteral("n/a")),
            ValueType::Extended, Amount, "n/a" },
        FormatCase { "TrueIsYes", QVariant(true), ValueType::Boolean, "Yes;No", "Yes" },
        FormatCase { "FalseIsNo", QVariant(false), ValueType::Boolean, "Yes;No", "No" },
        FormatCase { "MonthNumberGeneral", QVariant(12), ValueType::Integer, QString(), "12" },
        FormatCase { "StringFieldPlain", QVariant(QStringLiteral("8 years, 4 months")),
            ValueType::String, QString(), "8 years, 4 months" },
        FormatCase { "EmptyValueEmptyText", QVariant(), ValueType::Extended, Amount, "" }),
    CaseName());

// An empty expected means ParseNumber must refuse the text.
struct ParseCase
{
    std::string name;
    QString thousands;
    QString decimal;
    QString text;
    std::optional<long double> expected;
};

class ParseNumberTest : public FixedSeparators, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(ParseNumberTest, ReadsWithTheUsersSeparators)
{
    const ParseCase &c = GetParam();
    SetNumberSeparators({ c.thousands, c.decimal });
    const auto got = DisplayFormat::ParseNumber(c.text);
    // Presence is asserted first, so the value is read only when both sides have one.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text.toStdString();
    if (c.expected) {
        EXPECT_EQ(*got, *c.expected);
    }
}

// Blanks around the number are trimmed. A group separator is refused after the decimal point, at
// the start, or twice in a row. So 1.234,5 reads as 1234.5 with German separators but is refused
// with English ones.
INSTANTIATE_TEST_SUITE_P(Texts, ParseNumberTest,
    ::testing::Values(ParseCase { "Plain", ",", ".", "1500.00", 1500.0L },
        ParseCase { "Grouped", ",", ".", "1,234,567.5", 1234567.5L },
        ParseCase { "Negative", ",", ".", "-2,539.03", -2539.03L },
        ParseCase { "Blanks", ",", ".", "  42 ", 42.0L },
        ParseCase { "GermanSeparators", ".", ",", "1.234,5", 1234.5L },
        ParseCase { "GroupAfterPointRefused", ",", ".", "1.234,5", std::nullopt },
        ParseCase { "LeadingGroupRefused", ",", ".", ",123", std::nullopt },
        ParseCase { "DoubleGroupRefused", ",", ".", "1,,234", std::nullopt },
        ParseCase { "Empty", ",", ".", "", std::nullopt },
        ParseCase { "Words", ",", ".", "12 months", std::nullopt },
        ParseCase { "SignOnly", ",", ".", "-", std::nullopt }),
    CaseName());

// With swapped separators, both output and numeric text input follow them: 2100 shows 2.100,00,
// and 2.539,03 is read and printed back unchanged.
TEST_F(FixedSeparators, AmountsUseTheUsersSeparators)
{
    SetNumberSeparators({ QStringLiteral("."), QStringLiteral(",") });
    EXPECT_EQ(DisplayFormat::FormatValue(
                  QVariant(2100.0), ValueType::Extended, QStringLiteral("#,##0.00;(#,##0.00)")),
        QStringLiteral("2.100,00"));
    EXPECT_EQ(DisplayFormat::FormatValue(QVariant(QStringLiteral("2.539,03")), ValueType::Extended,
                  QStringLiteral("#,##0.00;(#,##0.00)")),
        QStringLiteral("2.539,03"));
}

} // namespace
