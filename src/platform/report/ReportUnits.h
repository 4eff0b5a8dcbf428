#pragma once

#include <QPointF>
#include <QRectF>

// Millimetres to device units: the one place where report positions, which
// layouts give in millimetres, meet a painter's dots.
namespace ReportUnits {

inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double PointsPerInch = 72.0;

inline double MmToInches(double mm)
{
    return mm / MillimetresPerInch;
}
inline double InchesToMm(double inches)
{
    return inches * MillimetresPerInch;
}
inline double PointsToMm(double points)
{
    return points * MillimetresPerInch / PointsPerInch;
}

// Dots for millimetres at `dpi` dots per inch.
inline double MmToDots(double mm, double dpi)
{
    return mm * dpi / MillimetresPerInch;
}
inline QPointF MmToDots(QPointF mm, double dpi)
{
    return mm * (dpi / MillimetresPerInch);
}
inline QRectF MmToDots(const QRectF &mm, double dpi)
{
    const double k = dpi / MillimetresPerInch;
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

} // namespace ReportUnits
