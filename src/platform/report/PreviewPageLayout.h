#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>

// Zoom arithmetic of the preview, kept apart from widgets: 100 % shows a page
// at its true size on the screen, so a page's width in pixels is its width in
// inches times the screen's dots per inch times the zoom.
namespace PreviewZoom {

inline constexpr int MinPercentage = 25;
inline constexpr int MaxPercentage = 250;

// Keeps a percentage within 25..250.
int ClampPercentage(int percent);
double ClampPercentage(double percent);
// The whole dots per inch a page is painted at for `percent` of the true
// size, rounded down: an image's resolution is a whole number, and the page
// drawn and the place it is given must agree to the pixel.
int PaintDpi(double percent, double screenDpi);
// The percentage that fits a page `pageMm` wide (or high) into `pixels`.
double PercentageToFit(int pixels, double pageMm, double screenDpi);

} // namespace PreviewZoom

// Where the pages of a preview stand in its scrolled area: one continuous
// column of equal pages, `Margin` pixels around the column and `Gap` pixels
// between pages, the column centred when narrower than the view.
class PreviewPageLayout
{
public:
    static constexpr int Margin = 12;
    static constexpr int Gap = 12;

    PreviewPageLayout() = default;
    PreviewPageLayout(int pageCount, QSizeF pageMm, double percent, double screenDpi);

    int PageCount() const { return m_pageCount; }
    // A page's size in pixels (at least 1 x 1).
    QSize PageSize() const { return m_pageSize; }
    double PixelsPerMm() const { return m_pixelsPerMm; }
    // The resolution the pages are painted at.
    int PaintDpi() const { return m_paintDpi; }
    // The size of the whole column with its margins.
    QSize ContentSize() const;
    // Page `index` (0-based) in content coordinates for a view `viewWidth`
    // pixels wide.
    QRect PageRect(int index, int viewWidth) const;
    // The first and last page (0-based) that meet the content rows
    // [top, top + height); first > last when none does.
    std::pair<int, int> PagesIn(int top, int height) const;
    // The page with the largest visible part of the rows [top, top + height),
    // the first of equal ones; -1 without pages.
    int MostVisiblePage(int top, int height) const;
    // The content row where page `index` starts, less the margin above it.
    int ScrollTopOfPage(int index) const;
    // Millimetres on page `index` to content pixels.
    QRectF MmToContent(int index, const QRectF &mm, int viewWidth) const;

private:
    int m_pageCount = 0;
    QSize m_pageSize { 1, 1 };
    double m_pixelsPerMm = 1;
    int m_paintDpi = 1;
};
