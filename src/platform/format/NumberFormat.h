#pragma once

#include <QString>
#include <cstdint>

// Decimal rounding and display formatting of extended floats.
//
// Every number the program shows goes through one digit routine,
// RoundedDecimal(): the value's 18-significant-digit decimal form (nearest,
// ties to even), then rounded at a decimal place, ties away from zero. The
// calculator's rounding reads the result back as a number; FormatFloat writes
// it as text with the user's thousands separator and decimal point.

// A decimal number Digits x 10^Exponent with a sign; Digits has at most 18
// decimal digits (at most 10^18 after a carry).
struct DecimalNumber
{
    bool Negative = false;
    std::uint64_t Digits = 0;
    int Exponent = 0;
    // Not a finite number: Digits and Exponent mean nothing.
    bool Infinite = false;
    bool NaN = false;
};

// Rounds |x| to 18 significant digits (ties to even), then half away from
// zero at the k-th significant digit, k = min(e + decimals, precision), e being
// the number of integer digits. A result of zero is never negative.
DecimalNumber RoundedDecimal(long double x, int precision, int decimals);

// The extended value nearest to the decimal number.
long double DecimalToExtended(const DecimalNumber &number);

// The thousands separator and decimal point used by FormatFloat. They are read
// from the system locale on first use; tests set them explicitly.
struct NumberSeparators
{
    QString Thousands;
    QString Decimal;
};
NumberSeparators CurrentNumberSeparators();
void SetNumberSeparators(const NumberSeparators &separators);

// Formats a value with a display format made of up to
// three sections "positive;negative;zero", digit placeholders '0' (always
// shown) and '#' (shown when significant), ',' for thousands grouping, '.'
// for the decimal point and any other text, quoted or not, as literal. A
// value that rounds to zero at the shown decimals takes the zero section (or
// the first) and carries no sign; a negative value without a negative section
// gets a leading '-'. An empty format gives the value's general form.
QString FormatFloat(const QString &format, long double value);

// The largest number of decimals the format's first section can show.
int FormatDecimals(const QString &format);
