#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

// A report's paper, orientation and margins. Letter paper by default. Margins
// are held in millimetres; the setters in inches are the ones report handlers
// use, and a negative value leaves the margin as it was.
class ReportPageSetup
{
public:
    enum Orientation { Portrait, Landscape };

    Orientation PageOrientation = Portrait;
    // Paper size in millimetres, portrait way up (Letter).
    QSizeF PaperSizeMm { 215.9, 279.4 };

    double MarginTopMm = 6.35;
    double MarginBottomMm = 6.35;
    double MarginLeftMm = 6.35;
    double MarginRightMm = 6.35;

    void SetMarginTop(double inches);
    void SetMarginBottom(double inches);
    void SetMarginLeft(double inches);
    void SetMarginRight(double inches);
    double MarginTop() const; // inches
    double MarginBottom() const; // inches
    double MarginLeft() const; // inches
    double MarginRight() const; // inches

    // The sheet as printed, in millimetres (width and height swapped in
    // landscape).
    QSizeF PageSizeMm() const;
    // The area inside the margins, in millimetres from the sheet's corner.
    QRectF PrintableRectMm() const;
    // The same paper and orientation for a QPrinter or QPdfWriter (zero
    // margins: the report places everything itself).
    QPageLayout PageLayout() const;
};
