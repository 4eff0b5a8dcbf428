/*
 * Turns the printer's measures in dots into Letter-sheet margins in inches and writes them, turned
 * for landscape, into a report page set-up.
 */
#include "calculator/ReportMargins.h"

#include "platform/report/ReportPageSetup.h"

namespace {

Extended roundMargin(Extended dots, Extended perInch)
{
    if (perInch == 0)
        return 0;
    return RoundDecimal(dots / perInch, 4, 2);
}

}

ReportMargins MarginsFromPrinter(const PrinterMeasures &m)
{
    // Example: at 600 dpi, a left offset of 150 and a width of 4800 leave 5100 - 150 - 4800 = 150
    // dots, a right margin of 0.25.
    const Extended r = m.dx * 8.5L - m.ox - m.w;
    const Extended b = m.dy * 11 - m.oy - m.h;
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
    // Landscape swaps the pairs: the sheet's left and right margins become top and bottom.
    return ReportMargins { m.Left, m.Right, m.Top, m.Bottom };
}

void ApplyPrinterMargins(ReportPageSetup &setup, const PrinterMeasures &printer)
{
    const bool landscape = setup.PageOrientation == ReportPageSetup::Landscape;
    const ReportMargins m = OrientMargins(MarginsFromPrinter(printer), landscape);
    setup.SetMarginTop(float(m.Top));
    setup.SetMarginBottom(float(m.Bottom));
    setup.SetMarginLeft(float(m.Left));
    setup.SetMarginRight(float(m.Right));
}
