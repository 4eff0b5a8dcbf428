#pragma once

#include "platform/report/ReportElement.h"

#include <QString>
#include <functional>
#include <vector>

enum class BandKind {
    Title, // once, first, at the top of page 1, followed by a page break
    Header, // top of every page, except the title's page
    Detail, // once per record of the report's data pipeline (once without one)
    Footer // foot of every page
};

// A band: a strip of the page, its height and its elements in laying order
// (a later element is painted over an earlier one).
class ReportBand
{
public:
    BandKind Kind = BandKind::Detail;
    QString Name;
    double HeightMm = 0;
    bool Visible = true;
    std::vector<ReportElement> Elements;

    // Raised each time the band is about to print, before its elements take
    // their values; the handler may show, hide, recolour or re-caption them.
    std::function<void()> OnBeforePrint;

    // The element of that name (or user name), or null.
    ReportElement *Element(const QString &name);
    const ReportElement *Element(const QString &name) const;
};
