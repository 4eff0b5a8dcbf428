#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// How a report's data text turns a field value into text.
//
// A numeric field (integer or extended, or a numeric value of any field) is
// formatted with FormatFloat and the display format, in the user's number
// format; a text given for a numeric field is first read as a number with the
// user's separators, thousands separators allowed. A Boolean with a format
// "Yes;No" prints the first section for true and the second for false. A
// string field, and any value without a display format, prints its plain form.
namespace DisplayFormat {

enum class ValueType { String, Integer, Extended, Boolean };

QString FormatValue(const QVariant &value, ValueType declaredType, const QString &format);

// Reads a number written with the user's separators: optional sign, digits
// with thousands separators, decimal point, digits, optional exponent;
// surrounding blanks allowed. No value for anything else.
std::optional<long double> ParseNumber(const QString &text);

} // namespace DisplayFormat
