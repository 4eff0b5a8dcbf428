#pragma once

#include "platform/report/ReportElement.h"
#include "platform/report/ReportTextRun.h"

#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

// The outcome of a report's layout pass: for each page, the elements placed
// on it, each a snapshot of the element as its band printed, with the band's
// origin on the sheet and the text resolved at that moment.
struct PlacedElement
{
    std::shared_ptr<const std::vector<ReportElement>> band; // the band's snapshot
    int index = 0; // the element within the snapshot
    QPointF bandOriginMm; // the band's top-left corner on the sheet
    QString text; // labels, data texts, system variables

    const ReportElement &element() const { return (*band)[index]; }
};

struct ReportPage
{
    std::vector<PlacedElement> items;
};

class ReportPages
{
public:
    std::vector<ReportPage> pages;

    // Paints one page; `dpi` is the device's resolution.
    void paintPage(int index, QPainter &painter, double dpiX, double dpiY) const;
    // The texts of one page as paintPage() sets them, on any device, with
    // their boxes.
    std::vector<ReportTextRun> textRuns(int index) const;
};

// Paints one element whose box is given in millimetres on a device of
// `dpiX` by `dpiY` dots per inch.
void PaintReportElement(QPainter &painter, const ReportElement &element, const QString &text,
    const QRectF &boxMm, double dpiX, double dpiY, int pageNumber, int pageCount);
