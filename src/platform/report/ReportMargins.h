#pragma once

#include <functional>

class ReportPageSetup;

// A report's page margins fitted to the printable area of a printer: what
// lies outside that area on a Letter sheet (8.5 x 11 inches, whatever paper
// the printer holds), in inches rounded to two decimals.

// The printer's measures in its own dots: resolution, printable area and the
// offsets of that area from the sheet's top-left corner.
struct PrinterMeasures
{
    long double dx = 0; // dots per inch across
    long double dy = 0; // dots per inch down
    long double w = 0; // printable width
    long double h = 0; // printable height
    long double oy = 0; // top offset
    long double ox = 0; // left offset
};

// Margins in inches. A negative one (printable area beyond the Letter sheet,
// as with A4 paper) is meant to be ignored by the page set-up.
struct ReportMargins
{
    long double Top = 0;
    long double Bottom = 0;
    long double Left = 0;
    long double Right = 0;
};

// top = R(oy/dy), bottom = R((11 dy - oy - h)/dy), left = R(ox/dx),
// right = R((8.5 dx - ox - w)/dx), R rounding to 4 significant digits and
// 2 decimals, ties away from zero (the program's one decimal rounding).
// A zero resolution gives zero margins rather than a division by zero.
ReportMargins MarginsFromPrinter(const PrinterMeasures &m);

// The margins the page set-up takes: as they are in portrait; in landscape
// the sheet is turned, so top := left, bottom := right, left := top and
// right := bottom.
ReportMargins OrientMargins(const ReportMargins &m, bool landscape);

// Sets the page set-up's margins from the printer, turned for its orientation,
// each as a single-precision value in inches, in the order top, bottom, left,
// right. The page set-up keeps its margin where the value is negative.
void ApplyPrinterMargins(ReportPageSetup &setup, const PrinterMeasures &printer);

// The measures of the printer a print job would use now: the default printer
// with its current paper, or, when no printer is installed, the PDF device
// with the report's paper, portrait way up. A measuring put in place with
// SetPrinterMeasuring answers instead.
PrinterMeasures CurrentPrinterMeasures(const ReportPageSetup &setup);

// The measures of the PDF device with the report's paper, portrait way up:
// the printer in use where no printer is installed.
PrinterMeasures PdfDeviceMeasures(const ReportPageSetup &setup);

// Puts `measuring` in the place of the printer in use for
// CurrentPrinterMeasures (an empty function puts the printer back), so the
// margin rule can be run with a printer the machine does not have. Returns
// the measuring it replaces.
using PrinterMeasuring = std::function<PrinterMeasures(const ReportPageSetup &)>;
PrinterMeasuring SetPrinterMeasuring(PrinterMeasuring measuring);
