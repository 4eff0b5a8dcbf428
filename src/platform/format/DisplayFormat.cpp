/*
 * Turns a field value held in a QVariant into report text. FormatValue picks a path from the
 * declared type and the variant's own type: Booleans go through booleanText and the format's
 * sections, numbers and number-like text go through FormatFloat, and everything else prints as the
 * variant's string. ParseNumber reads text written with the user's current separators into a long
 * double, so a numeric field that holds text still gets its display format.
 */
#include "platform/format/DisplayFormat.h"

#include "platform/format/NumberFormat.h"

#include <charconv>
#include <string>

namespace DisplayFormat {

namespace {

    // Bool is not listed, so a Boolean variant does not count as numeric here; the Boolean path
    // tests for it separately.
    bool isNumericVariant(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
        }
    }

    // The section `index` of a ';'-separated format (the first when missing).
    QString section(const QString &format, int index)
    {
        const QStringList parts = format.split(QLatin1Char(';'));
        // With "Yes;No", index 1 gives "No"; an index past the last section falls back to the
        // first.
        return index < parts.size() ? parts[index] : parts[0];
    }

    QString booleanText(bool value, const QString &format)
    {
        // A format without ';' is ignored, so "Yes" alone still prints "True" for true.
        if (!format.contains(QLatin1Char(';')))
            return value ? QStringLiteral("True") : QStringLiteral("False");
        return value ? section(format, 0) : section(format, 1);
    }

    QString numberText(long double value, const QString &format)
    {
        return FormatFloat(format, value);
    }

} // namespace

std::optional<long double> ParseNumber(const QString &text)
{
    const NumberSeparators sep = CurrentNumberSeparators();
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;

    // Thousands separators may stand only in the integer part, between digits.
    const qsizetype point = sep.Decimal.isEmpty() ? -1 : s.indexOf(sep.Decimal);
    QString integer = point < 0 ? s : s.left(point);
    const QString rest = point < 0 ? QString() : s.mid(point + sep.Decimal.size());
    // When both separators are the same string this step is skipped, so the first occurrence
    // counts as the decimal point.
    if (!sep.Thousands.isEmpty() && sep.Thousands != sep.Decimal) {
        qsizetype at = integer.indexOf(sep.Thousands);
        while (at >= 0) {
            const qsizetype after = at + sep.Thousands.size();
            // Each separator needs a digit on both sides: with ',' as thousands, "1,234" becomes
            // "1234", while ",123", "1,,2" and "1," give no value; a leading sign stays before the
            // first digit.
            if (at == 0 || !integer[at - 1].isDigit() || after >= integer.size()
                || !integer[after].isDigit())
                return std::nullopt;
            integer.remove(at, sep.Thousands.size());
            // Searching resumes at the digit that followed the removed separator.
            at = integer.indexOf(sep.Thousands, at);
        }
    }

    std::string plain = integer.toStdString();
    // The decimal part is rejoined with '.', the only point from_chars accepts.
    if (point >= 0)
        plain += '.' + rest.toStdString();
    const char *begin = plain.data();
    const char *end = begin + plain.size();
    if (begin != end && *begin == '+')
        ++begin;
    // from_chars takes no leading '+' and ignores the C locale, which the
    // application sets from the environment.
    bool sawDigit = false;
    // from_chars would read "inf" and "nan"; requiring a digit before any exponent letter rejects
    // those, and also a bare sign or point.
    for (const char *p = begin; p != end && *p != 'e' && *p != 'E'; ++p)
        sawDigit = sawDigit || (*p >= '0' && *p <= '9');
    if (!sawDigit)
        return std::nullopt;
    long double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // A partial read such as "12abc" or "1e" leaves ptr short of end and gives no value.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

QString FormatValue(const QVariant &value, ValueType declaredType, const QString &format)
{
    // Null and invalid values print as an empty string, whatever the type.
    if (!value.isValid() || value.isNull())
        return QString();

    if (declaredType == ValueType::Boolean || value.typeId() == QMetaType::Bool) {
        // Numbers are read as Booleans by toBool, so 0 prints the second section and any other
        // number prints the first.
        if (value.typeId() == QMetaType::Bool || isNumericVariant(value))
            return booleanText(value.toBool(), format);
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return booleanText(true, format);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return booleanText(false, format);
        // Text other than true or false, in any letter case, prints unchanged and untrimmed.
        return value.toString();
    }

    if (declaredType == ValueType::String) {
        // A number in a string field is still formatted, through double.
        if (isNumericVariant(value))
            return numberText(value.toDouble(), format);
        return value.toString();
    }

    // A numeric field: integers and floats alike format as floats.
    if (value.typeId() == QMetaType::LongLong)
        return numberText(static_cast<long double>(value.toLongLong()), format);
    if (isNumericVariant(value))
        return numberText(static_cast<long double>(value.toDouble()), format);
    const QString text = value.toString();
    // Text in a numeric field is parsed with the user's separators; text that does not parse
    // prints as it is.
    if (const auto number = ParseNumber(text))
        return numberText(*number, format);
    return text;
}

} // namespace DisplayFormat
