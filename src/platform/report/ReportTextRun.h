#pragma once

#include <QRectF>
#include <QString>
#include <vector>

// A text as it stands on a page, for search: its characters and the box
// they take, in millimetres from the sheet's top-left corner. EdgesMm holds
// Text.size() + 1 x positions: the left edge of each character, then the
// right end of the last.
struct ReportTextRun
{
    QString Text;
    QRectF BoxMm;
    std::vector<double> EdgesMm;

    // The box of characters [from, from + length), in millimetres.
    QRectF RangeMm(int from, int length) const;
};
