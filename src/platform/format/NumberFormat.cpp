/*
 * Rounds extended floats to decimal digits and renders them through display formats. Every path
 * starts at digits18, which writes |x| as 18 significant decimal digits, exactly by integer
 * arithmetic where it can and through snprintf otherwise. RoundedDecimal then rounds those digits
 * at a decimal place, and DecimalToExtended reads such a number back. FormatFloat picks a format
 * section, measures it with layoutOf, rounds with RoundedDecimal and writes the digits with
 * renderSection. The separators come from one process-wide value that the system locale fills on
 * first use and SetNumberSeparators replaces.
 */
#include "platform/format/NumberFormat.h"

#include <QLocale>
#include <QStringList>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

__extension__ typedef unsigned __int128 Uint128;

static_assert(std::numeric_limits<long double>::digits == 64,
    "the decimal routines assume the 80-bit extended format");

// Covers 10^0 to 10^19; 10^19 is the largest power of ten below 2^64.
constexpr std::array<std::uint64_t, 20> powersOfTen()
{
    std::array<std::uint64_t, 20> p {};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}
constexpr auto Pow10 = powersOfTen();

// 5^27 is the largest power of five below 2^63, so m times 5^s stays below 2^127.
constexpr std::array<std::uint64_t, 28> powersOfFive()
{
    std::array<std::uint64_t, 28> p {};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}
constexpr auto Pow5 = powersOfFive();

// 10^0 .. 10^27 are exact in extended precision (5^27 < 2^64), so one
// multiplication or division by them rounds only once.
constexpr std::array<long double, 28> extendedPowersOfTen()
{
    std::array<long double, 28> p {};
    p[0] = 1.0L;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10.0L;
    return p;
}
constexpr auto Pow10L = extendedPowersOfTen();

// n lies in [Digits18Low, Digits18High), that is [10^17, 10^18).
constexpr std::uint64_t Digits18Low = Pow10[17];
constexpr std::uint64_t Digits18High = Pow10[18];

// |x| as n x 10^(e - 18) with 10^17 <= n < 10^18: 18 significant digits,
// nearest, ties to even; e is the number of integer digits.
struct Digits18
{
    std::uint64_t n = 0;
    int e = 0;
};

// Exact integer conversion for 1e-10 <= x < 1e18, which covers every amount
// and rate the calculator handles: x = m 2^q, so x 10^s = m 5^s 2^(q+s) and
// the product m 5^s fits in 128 bits for s <= 27.
bool fastDigits18(long double ax, Digits18 &out)
{
    int binaryExponent = 0;
    const long double fraction = std::frexp(ax, &binaryExponent);
    // frexp gives a fraction in [0.5, 1), so m in [2^63, 2^64) is the whole 64-bit significand,
    // and ax = m 2^q exactly.
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    const int q = binaryExponent - 64;
    // Estimates the integer digits from the binary exponent b: ax lies in [2^(b-1), 2^b), and b-1
    // times log10(2) gives the decimal exponent of the lower bound, which can be one short. For
    // 1.5, b = 1 and e = 1.
    int e = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398119521L)) + 1;
    // A wrong estimate moves e one step and tries again; after four tries, or once the scale s
    // leaves 0..27, the slow path takes over.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int s = 18 - e;
        if (s < 0 || s > 27)
            return false;
        // x 10^s = m 5^s 2^(q+s). For 1.5, m = 3 2^62, q = -63 and s = 17, so the shift is -46 and
        // whole = 3 5^17 2^16 = 1.5 10^17.
        const Uint128 product = static_cast<Uint128>(m) * Pow5[s];
        const int shift = q + s;
        if (shift >= 0) { // at least m >= 2^63 > 10^18: too few integer digits assumed
            ++e;
            continue;
        }
        const int r = -shift;
        // A shift of 128 or more clears the whole product, so the value is too small for this e.
        if (r >= 128) {
            --e;
            continue;
        }
        const Uint128 whole = product >> r;
        if (whole >= Digits18High) {
            ++e;
            continue;
        }
        if (whole < Digits18Low) {
            --e;
            continue;
        }
        // The bits shifted out are compared against half a unit, with ties going to even; r is at
        // least 1 here, so half is defined.
        const Uint128 rest = product & ((static_cast<Uint128>(1) << r) - 1);
        const Uint128 half = static_cast<Uint128>(1) << (r - 1);
        auto n = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (n & 1) != 0))
            ++n;
        // Rounding 999...9 up reaches 10^18, which adds one integer digit.
        if (n == Digits18High) {
            n = Digits18Low;
            ++e;
        }
        out = { n, e };
        return true;
    }
    return false;
}

// glibc prints long doubles exactly, rounding to nearest with ties to even.
Digits18 slowDigits18(long double ax)
{
    char text[64];
    // One digit before the point and 17 after give 18 significant digits, already rounded by
    // printf, so no carry is left to handle. The digit loop skips the point, and +1 turns the
    // exponent of the leading digit into a count of integer digits.
    std::snprintf(text, sizeof text, "%.17Le", ax);
    std::uint64_t n = 0;
    const char *p = text;
    for (; *p != 'e' && *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9')
            n = n * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return { n, exponent + 1 };
}

Digits18 digits18(long double ax)
{
    Digits18 d;
    // The fast path covers values from about 1e-10 up to 1e18; all other values fall back to
    // snprintf.
    if (!fastDigits18(ax, d))
        d = slowDigits18(ax);
    return d;
}

} // namespace

DecimalNumber RoundedDecimal(long double x, int precision, int decimals)
{
    DecimalNumber result;
    if (std::isnan(x)) {
        result.NaN = true;
        return result;
    }
    if (std::isinf(x)) {
        result.Infinite = true;
        result.Negative = x < 0;
        return result;
    }
    // Zero returns the default: positive, with Digits 0.
    if (x == 0)
        return result;

    const Digits18 g = digits18(std::fabs(x));
    // The sum is widened to long long because decimals may be huge, as the INT_MAX/2 that
    // generalForm passes shows.
    const long long place = static_cast<long long>(g.e) + decimals;
    const int k = static_cast<int>(place < precision ? place : precision);
    // With k < 0 the rounding place lies more than one digit above the leading digit, so the
    // result is zero; it is returned before the sign is set, so it is positive.
    if (k < 0)
        return result;
    result.Negative = x < 0;
    // With 18 or more kept digits, the 18-digit form is already the answer.
    if (k >= 18) {
        result.Digits = g.n;
        result.Exponent = g.e - 18;
        return result;
    }
    const int dropped = 18 - k;
    std::uint64_t kept = g.n / Pow10[dropped];
    // Example: 1234.5678 with decimals 2 has e = 4, k = 6 and n = 123456780000000000. Dropping 12
    // digits leaves 123456, and the dropped 780000000000 is at least half, so the result is 123457
    // x 10^-2 = 1234.57. With k = 0, kept starts at 0 and becomes 1 when the leading digit is 5 or
    // more, so 0.6 rounds to 1.
    if (g.n % Pow10[dropped] >= 5 * Pow10[dropped - 1])
        ++kept;
    // A result that rounds to zero is returned unsigned.
    if (kept == 0)
        return DecimalNumber {};
    result.Digits = kept;
    result.Exponent = g.e - k;
    return result;
}

long double DecimalToExtended(const DecimalNumber &number)
{
    if (number.NaN)
        return std::numeric_limits<long double>::quiet_NaN();
    if (number.Infinite)
        return number.Negative ? -std::numeric_limits<long double>::infinity()
                               : std::numeric_limits<long double>::infinity();
    if (number.Digits == 0)
        return 0.0L;
    long double value = static_cast<long double>(number.Digits); // exact: below 2^64
    // Within plus or minus 27 the power of ten is exact, so one multiplication or division rounds
    // only once; other exponents go through text to strtold.
    if (number.Exponent >= 0 && number.Exponent <= 27) {
        value *= Pow10L[number.Exponent];
    } else if (number.Exponent < 0 && number.Exponent >= -27) {
        value /= Pow10L[-number.Exponent];
    } else {
        // The text has no decimal point, so strtold's locale-dependent radix never comes into
        // play.
        char text[64];
        std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(number.Digits),
            number.Exponent);
        value = std::strtold(text, nullptr);
    }
    return number.Negative ? -value : value;
}

namespace {

// One shared object, created on the first call from the system locale's separators. Every later
// call, including SetNumberSeparators writing through the returned reference, sees and changes
// that same object.
NumberSeparators &separators()
{
    static NumberSeparators current = [] {
        const QLocale locale = QLocale::system();
        return NumberSeparators { locale.groupSeparator(), locale.decimalPoint() };
    }();
    return current;
}

// The integer and fraction digits of a rounded number, the fraction exactly
// `decimals` long; an integer part of zero is empty.
struct FixedDigits
{
    QString integer;
    QString fraction;
};

// Example: Digits 123457 with Exponent -2 gives integer "1234" and fraction "57"; Digits 5 with
// Exponent -3 gives an empty integer and "005"; a non-negative exponent appends zeros to the
// integer.
FixedDigits fixedDigits(const DecimalNumber &number, int decimals)
{
    FixedDigits out;
    if (number.Digits != 0) {
        const QString digits = QString::number(number.Digits);
        if (number.Exponent >= 0) {
            out.integer = digits + QString(number.Exponent, QLatin1Char('0'));
        } else {
            const int fractionLength = -number.Exponent;
            if (digits.size() <= fractionLength) {
                out.fraction = QString(fractionLength - digits.size(), QLatin1Char('0')) + digits;
            } else {
                out.integer = digits.left(digits.size() - fractionLength);
                out.fraction = digits.right(fractionLength);
            }
        }
    }
    // The fraction is padded with zeros or cut to `decimals` digits. A cut drops digits without
    // rounding, and the callers shown pass numbers already rounded to at most that many decimals.
    if (out.fraction.size() < decimals)
        out.fraction += QString(decimals - out.fraction.size(), QLatin1Char('0'));
    else
        out.fraction.truncate(decimals);
    return out;
}

// A ';' inside quotes does not split, and the quotes stay in the section text for later passes. An
// empty format gives one empty section, so sections[0] always exists.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

// One section of a display format, reduced to what rendering needs.
struct SectionLayout
{
    int integerPlaceholders = 0;
    int minimumInteger = 0;
    int maximumDecimals = 0;
    int minimumDecimals = 0;
    bool grouping = false;
};

// Example: "#,##0.0#" gives 4 integer placeholders and minimumInteger 1, because every integer
// placeholder from the first '0' on counts. It also sets grouping, maximumDecimals 2 and
// minimumDecimals 1, which is the position of the last '0' after the point. Quoted text is
// skipped, and a ',' after the point does not group.
SectionLayout layoutOf(const QString &section)
{
    SectionLayout layout;
    bool afterPoint = false;
    bool zeroSeen = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (afterPoint) {
                ++layout.maximumDecimals;
                if (c == QLatin1Char('0'))
                    layout.minimumDecimals = layout.maximumDecimals;
            } else {
                ++layout.integerPlaceholders;
                zeroSeen = zeroSeen || c == QLatin1Char('0');
                if (zeroSeen)
                    ++layout.minimumInteger;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            layout.grouping = true;
        }
    }
    return layout;
}

QString renderSection(const QString &section, const DecimalNumber &number)
{
    const SectionLayout layout = layoutOf(section);
    const NumberSeparators &sep = separators();
    const FixedDigits digits = fixedDigits(number, layout.maximumDecimals);

    QString integer = digits.integer;
    if (integer.size() < layout.minimumInteger)
        integer.prepend(QString(layout.minimumInteger - integer.size(), QLatin1Char('0')));
    // Separators go every three digits from the right and never at the front, so "1234567" becomes
    // "1,234,567".
    if (layout.grouping) {
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, sep.Thousands);
    }
    QString fraction = digits.fraction;
    // Fraction zeros beyond the last '0' placeholder are dropped: under "0.0#", 2.50 shows as
    // "2.5" and 2.00 as "2.0".
    while (fraction.size() > layout.minimumDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString out;
    bool integerDone = false;
    bool pointDone = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if ((c == QLatin1Char('0') || c == QLatin1Char('#')) && !pointDone) {
            // The whole integer part is written once, at the first placeholder before the point,
            // however many placeholders the section has; further ones add nothing.
            if (!integerDone) {
                out.append(integer);
                integerDone = true;
            }
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // The whole fraction is written at the decimal point.
        } else if (c == QLatin1Char('.') && !pointDone) {
            // A section that starts with '.' writes the integer here instead. With no '0' before
            // the point the integer is empty, so 0.5 under ".00" shows ".50".
            if (!integerDone) {
                out.append(integer);
                integerDone = true;
            }
            pointDone = true;
            // The decimal separator appears only with fraction digits, so "0.##" shows 3 as "3".
            if (!fraction.isEmpty())
                out.append(sep.Decimal).append(fraction);
        } else if (c == QLatin1Char(',')) {
            // Grouping is a property of the whole integer part.
        } else {
            // Any other character, a second '.' included, is copied as literal text; a section
            // with no placeholder and no point shows no digits at all.
            out.append(c);
        }
    }
    return out;
}

QString generalForm(long double value)
{
    // The huge decimals make 15 significant digits the only limit. The output has no exponent
    // notation and no grouping.
    const DecimalNumber number = RoundedDecimal(value, 15, std::numeric_limits<int>::max() / 2);
    if (number.Digits == 0)
        return QStringLiteral("0");
    DecimalNumber trimmed = number;
    // Trailing zeros are removed, so 0.1 becomes Digits 1 with Exponent -1 and prints "0.1".
    while (trimmed.Digits % 10 == 0) {
        trimmed.Digits /= 10;
        ++trimmed.Exponent;
    }
    const int decimals = trimmed.Exponent < 0 ? -trimmed.Exponent : 0;
    const FixedDigits digits = fixedDigits(trimmed, decimals);
    QString out = trimmed.Negative ? QStringLiteral("-") : QString();
    out += digits.integer.isEmpty() ? QStringLiteral("0") : digits.integer;
    if (!digits.fraction.isEmpty())
        out += separators().Decimal + digits.fraction;
    return out;
}

} // namespace

NumberSeparators CurrentNumberSeparators()
{
    return separators();
}

void SetNumberSeparators(const NumberSeparators &value)
{
    separators() = value;
}

QString FormatFloat(const QString &format, long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (format.isEmpty())
        return generalForm(value);

    const QStringList sections = splitSections(format);
    // The first section's decimals decide whether the value counts as zero, whichever section is
    // used in the end.
    const DecimalNumber first = RoundedDecimal(value, 18, layoutOf(sections[0]).maximumDecimals);
    if (first.Digits == 0) {
        // A zero result uses the third section when a non-empty one exists, otherwise the first,
        // and never carries a sign: -0.004 under "0.00;(0.00)" rounds to zero and shows "0.00".
        if (sections.size() > 2 && !sections[2].isEmpty())
            return renderSection(sections[2], RoundedDecimal(0.0L, 18, 0));
        return renderSection(sections[0], first);
    }
    if (first.Negative && sections.size() > 1 && !sections[1].isEmpty()) {
        // The negative section is rendered with the magnitude, rounded at its own decimals, and
        // gets no '-'; any sign comes from its literal text.
        DecimalNumber number = RoundedDecimal(-value, 18, layoutOf(sections[1]).maximumDecimals);
        return renderSection(sections[1], number);
    }
    // Without a negative section, or with an empty one, the sign is a leading '-'.
    return (first.Negative ? QStringLiteral("-") : QString()) + renderSection(sections[0], first);
}

int FormatDecimals(const QString &format)
{
    // An empty format gives one empty section, and so 0.
    return layoutOf(splitSections(format)[0]).maximumDecimals;
}
