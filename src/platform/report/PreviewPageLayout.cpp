/*
 * Turns a zoom percentage and screen resolution into a whole paint resolution, then lays equal
 * pages in one column from it. Page size, content size, page rectangles and visible-page queries
 * all derive from the page count, page size in pixels, Margin and Gap set at construction. A
 * default-constructed layout has no pages and 1 x 1 pages.
 */
#include "platform/report/PreviewPageLayout.h"

#include "platform/report/ReportUnits.h"

#include <algorithm>
#include <cmath>

namespace PreviewZoom {

int ClampPercentage(int percent)
{
    return std::clamp(percent, MinPercentage, MaxPercentage);
}

double ClampPercentage(double percent)
{
    // NaN or infinity falls back to 100 %, since clamping a NaN would give NaN back.
    if (!std::isfinite(percent))
        return 100;
    return std::clamp(percent, double(MinPercentage), double(MaxPercentage));
}

int PaintDpi(double percent, double screenDpi)
{
    // Example: 150 % at 96 dpi gives 1.5 x 96 = 144; the 1e-9 keeps a product that lands a hair
    // under a whole number from flooring one lower. The result is at least 1.
    return std::max(1, int(std::floor(ClampPercentage(percent) / 100.0 * screenDpi + 1e-9)));
}

double PercentageToFit(int pixels, double pageMm, double screenDpi)
{
    // An empty page or unknown resolution gives the true size.
    if (pageMm <= 0 || screenDpi <= 0)
        return 100;
    return ClampPercentage(
        std::max(1, pixels) * ReportUnits::MillimetresPerInch * 100.0 / (pageMm * screenDpi));
}

} // namespace PreviewZoom

PreviewPageLayout::PreviewPageLayout(int pageCount, QSizeF pageMm, double percent, double screenDpi)
    : m_pageCount(std::max(0, pageCount))
    , m_paintDpi(PreviewZoom::PaintDpi(percent, screenDpi))
{
    // Derived from the whole-number paint resolution, not the raw zoom, so page sizes match the
    // painted image exactly.
    m_pixelsPerMm = m_paintDpi / ReportUnits::MillimetresPerInch;
    m_pageSize = QSize(std::max(1, int(std::lround(pageMm.width() * m_pixelsPerMm))),
        std::max(1, int(std::lround(pageMm.height() * m_pixelsPerMm))));
}

QSize PreviewPageLayout::ContentSize() const
{
    // Without pages the content is only the margins.
    if (m_pageCount == 0)
        return QSize(2 * Margin, 2 * Margin);
    return QSize(m_pageSize.width() + 2 * Margin,
        2 * Margin + m_pageCount * m_pageSize.height() + (m_pageCount - 1) * Gap);
}

QRect PreviewPageLayout::PageRect(int index, int viewWidth) const
{
    // Centred in the view, but never nearer the left edge than Margin; a narrower view scrolls
    // sideways instead.
    const int left = std::max(Margin, (viewWidth - m_pageSize.width()) / 2);
    return QRect(QPoint(left, Margin + index * (m_pageSize.height() + Gap)), m_pageSize);
}

std::pair<int, int> PreviewPageLayout::PagesIn(int top, int height) const
{
    if (m_pageCount == 0 || height <= 0)
        return { 0, -1 };
    const auto floorDiv
        = [](long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const long long step = m_pageSize.height() + Gap;
    // Page i covers the rows [Margin + i step, Margin + i step + page height).
    const long long first = floorDiv(top - Margin - m_pageSize.height(), step) + 1;
    const long long last = floorDiv(top + height - Margin - 1, step);
    return { int(std::clamp(first, 0LL, (long long)m_pageCount)),
        int(std::clamp(last, -1LL, (long long)m_pageCount - 1)) };
}

int PreviewPageLayout::MostVisiblePage(int top, int height) const
{
    const auto [first, last] = PagesIn(top, height);
    int best = -1;
    int bestRows = 0;
    for (int i = first; i <= last; ++i) {
        const int pageTop = Margin + i * (m_pageSize.height() + Gap);
        const int rows
            = std::min(top + height, pageTop + m_pageSize.height()) - std::max(top, pageTop);
        if (rows > bestRows) {
            best = i;
            bestRows = rows;
        }
    }
    // Only margin or gap in view: the next page down is taken, kept within the page range. The
    // strict > above keeps the first of equal pages.
    if (best < 0 && m_pageCount > 0)
        best = std::clamp(first, 0, m_pageCount - 1);
    return best;
}

int PreviewPageLayout::ScrollTopOfPage(int index) const
{
    // Page top less Margin, so scrolling there leaves the margin visible above the page.
    return std::max(0, index * (m_pageSize.height() + Gap));
}

QRectF PreviewPageLayout::MmToContent(int index, const QRectF &mm, int viewWidth) const
{
    const QRect page = PageRect(index, viewWidth);
    return QRectF(page.left() + mm.left() * m_pixelsPerMm, page.top() + mm.top() * m_pixelsPerMm,
        mm.width() * m_pixelsPerMm, mm.height() * m_pixelsPerMm);
}
