/*
 * Holds the margins in millimetres and converts to inches only in the setters and getters. The
 * page size, the printable rectangle and the Qt page layout are worked out from the paper size and
 * orientation on each call.
 */
#include "platform/report/ReportPageSetup.h"

#include "platform/report/ReportUnits.h"

#include <QPageSize>

namespace {

void setMargin(double &marginMm, double inches)
{
    // Zero is accepted and only a negative value is skipped. This is how a negative margin from
    // ApplyPrinterMargins leaves the stored millimetres as they were.
    if (inches >= 0)
        marginMm = ReportUnits::InchesToMm(inches);
}

} // namespace

void ReportPageSetup::SetMarginTop(double inches)
{
    setMargin(MarginTopMm, inches);
}
void ReportPageSetup::SetMarginBottom(double inches)
{
    setMargin(MarginBottomMm, inches);
}
void ReportPageSetup::SetMarginLeft(double inches)
{
    setMargin(MarginLeftMm, inches);
}
void ReportPageSetup::SetMarginRight(double inches)
{
    setMargin(MarginRightMm, inches);
}
double ReportPageSetup::MarginTop() const
{
    return ReportUnits::MmToInches(MarginTopMm);
}
double ReportPageSetup::MarginBottom() const
{
    return ReportUnits::MmToInches(MarginBottomMm);
}
double ReportPageSetup::MarginLeft() const
{
    return ReportUnits::MmToInches(MarginLeftMm);
}
double ReportPageSetup::MarginRight() const
{
    return ReportUnits::MmToInches(MarginRightMm);
}

QSizeF ReportPageSetup::PageSizeMm() const
{
    // For example, Letter in landscape is 279.4 × 215.9.
    return PageOrientation == Landscape ? PaperSizeMm.transposed() : PaperSizeMm;
}

QRectF ReportPageSetup::PrintableRectMm() const
{
    const QSizeF page = PageSizeMm();
    // With Letter in portrait and the default 6.35 mm margins, this gives a rectangle at (6.35,
    // 6.35) that is 203.2 × 266.7.
    return QRectF(MarginLeftMm, MarginTopMm, page.width() - MarginLeftMm - MarginRightMm,
        page.height() - MarginTopMm - MarginBottomMm);
}

QPageLayout ReportPageSetup::PageLayout() const
{
    // The size is passed portrait way up and the orientation separately. FuzzyMatch lets a size
    // close to a standard paper size be taken as that size.
    const QPageSize size(PaperSizeMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size,
        PageOrientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
