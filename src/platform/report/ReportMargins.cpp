/*
 * Finds a report's margins from a printer's measures in device dots and writes them into a page
 * set-up. CurrentPrinterMeasures takes the measures from the function held in one static slot when
 * it is set, otherwise from a high-resolution QPrinter. MarginsFromPrinter turns the measures into
 * inches, OrientMargins turns them for landscape, and ApplyPrinterMargins stores them. The slot is
 * shared by every caller in the process; passing SetPrinterMeasuring's return value back to it
 * restores the earlier measuring.
 */
#include "platform/report/ReportMargins.h"

#include "platform/format/NumberFormat.h"
#include "platform/report/ReportPageSetup.h"

#include <QPageSize>
#include <QPrinter>
#include <utility>

namespace {

// A function-local static, so the slot exists from its first use and stays empty until
// SetPrinterMeasuring fills it; an empty std::function tests false in CurrentPrinterMeasures.
PrinterMeasuring &replacedPrinter()
{
    static PrinterMeasuring measuring;
    return measuring;
}

long double roundMargin(long double dots, long double perInch)
{
    if (perInch == 0)
        return 0;
    // Example: an offset of 118 dots at 600 dots per inch is 0.19666… inches, which gives 0.20.
    return DecimalToExtended(RoundedDecimal(dots / perInch, 4, 2));
}

} // namespace

ReportMargins MarginsFromPrinter(const PrinterMeasures &m)
{
    // Right and bottom are what is left of a Letter sheet after the offset and the printable
    // extent. At 600 dpi, an ox of 150 and a w of 4800 give r = 5100 - 150 - 4800 = 150 dots,
    // which is 0.25 inches. A printable area that reaches past the Letter edge makes r or b
    // negative.
    const long double r = m.dx * 8.5L - m.ox - m.w;
    const long double b = m.dy * 11 - m.oy - m.h;
    ReportMargins out;
    out.Top = roundMargin(m.oy, m.dy);
    out.Bottom = roundMargin(b, m.dy);
    out.Left = roundMargin(m.ox, m.dx);
    out.Right = roundMargin(r, m.dx);
    return out;
}

ReportMargins OrientMargins(const ReportMargins &m, bool landscape)
{
    if (!landscape)
        return m;
    return ReportMargins { m.Left, m.Right, m.Top, m.Bottom };
}

void ApplyPrinterMargins(ReportPageSetup &setup, const PrinterMeasures &printer)
{
    // Any orientation other than Landscape counts as portrait.
    const bool landscape = setup.PageOrientation == ReportPageSetup::Landscape;
    const ReportMargins m = OrientMargins(MarginsFromPrinter(printer), landscape);
    setup.SetMarginTop(float(m.Top));
    setup.SetMarginBottom(float(m.Bottom));
    setup.SetMarginLeft(float(m.Left));
    setup.SetMarginRight(float(m.Right));
}

PrinterMeasuring SetPrinterMeasuring(PrinterMeasuring measuring)
{
    // std::exchange stores the new measuring and hands back the one it displaces, which may be
    // empty.
    return std::exchange(replacedPrinter(), std::move(measuring));
}

namespace {

// The offsets are the printable rectangle's corner minus the paper's corner, and both are in
// device pixels, the same units as w and h.
PrinterMeasures measuresOf(const QPrinter &printer)
{
    PrinterMeasures measures;
    measures.dx = printer.logicalDpiX();
    measures.dy = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    measures.w = page.width();
    measures.h = page.height();
    measures.ox = page.left() - paper.left();
    measures.oy = page.top() - paper.top();
    return measures;
}

// The PDF device has no paper of its own, so it takes the report's, portrait
// way up like a printer's sheet, and keeps its own printable-area margins.
void takeTheReportsPaper(QPrinter &printer, const ReportPageSetup &setup)
{
    printer.setPageSize(
        QPageSize(setup.PaperSizeMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
}

} // namespace

PrinterMeasures PdfDeviceMeasures(const ReportPageSetup &setup)
{
    // HighResolution makes the device report the printer's own resolution rather than the
    // screen's.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    takeTheReportsPaper(printer, setup);
    return measuresOf(printer);
}

PrinterMeasures CurrentPrinterMeasures(const ReportPageSetup &setup)
{
    // When a measuring is in place, no QPrinter is constructed at all.
    if (replacedPrinter())
        return replacedPrinter()(setup);
    QPrinter printer(QPrinter::HighResolution);
    // No printer installed: the printer is the PDF device.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        takeTheReportsPaper(printer, setup);
    return measuresOf(printer);
}
