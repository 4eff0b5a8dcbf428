#pragma once

#include "calculator/Amortization.h"

class ReportPageSetup;

// The calculator report's page margins, fitted to the printable area of the
// printer: what lies outside that area on a Letter sheet (8.5 x 11 inches,
// whatever paper the printer holds), in inches rounded to two decimals.

// The printer's measures in its own dots: resolution, printable area and the
// offsets of that area from the sheet's top-left corner.
struct PrinterMeasures
{
    Extended dx = 0; // dots per inch across
    Extended dy = 0; // dots per inch down
    Extended w = 0; // printable width
    Extended h = 0; // printable height
    Extended oy = 0; // top offset
    Extended ox = 0; // left offset
};

// Margins in inches. A negative one (printable area beyond the Letter sheet,
// as with A4 paper) is meant to be ignored by the page set-up.
struct ReportMargins
{
    Extended Top = 0;
    Extended Bottom = 0;
    Extended Left = 0;
    Extended Right = 0;
};

// top = R(oy/dy), bottom = R((11 dy - oy - h)/dy), left = R(ox/dx),
// right = R((8.5 dx - ox - w)/dx), R = RoundDecimal with 4 digits, 2 decimals.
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
