/*
 * Binds four integers owned elsewhere by reference, so Rect reads and CaptureFrom writes the
 * owner's own fields directly, and the owner must outlive this object. ApplyTo hands that
 * rectangle to the form to place.
 */
#include "platform/report/PreviewGeometry.h"

#include "platform/report/ReportPreviewForm.h"

PreviewGeometry::PreviewGeometry(int &left, int &top, int &width, int &height)
    : m_left(left)
    , m_top(top)
    , m_width(width)
    , m_height(height)
{
}

QRect PreviewGeometry::Rect() const
{
    return QRect(m_left, m_top, m_width, m_height);
}

void PreviewGeometry::ApplyTo(ReportPreviewForm &form) const
{
    form.PlaceAt(Rect());
}

void PreviewGeometry::CaptureFrom(const ReportPreviewForm &form)
{
    const QRect kept = form.GeometryToStore();
    m_height = kept.height();
    m_left = kept.left();
    m_top = kept.top();
    m_width = kept.width();
}
