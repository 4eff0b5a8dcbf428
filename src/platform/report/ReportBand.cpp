/*
 * Looks up a band's element by component name, or by user name when one is set, returning the
 * first match; the const overload reuses that search.
 */
#include "platform/report/ReportBand.h"

ReportElement *ReportBand::Element(const QString &name)
{
    for (ReportElement &element : Elements) {
        if (element.Name == name || (!element.UserName.isEmpty() && element.UserName == name))
            return &element;
    }
    return nullptr;
}

const ReportElement *ReportBand::Element(const QString &name) const
{
    return const_cast<ReportBand *>(this)->Element(name);
}
