/*
 * Places pages through PreviewPageLayout, which supplies page rectangles, scroll positions and the
 * paint resolution. It paints only the pages that the viewport's rows cover. Each page is rendered
 * through Report::PaintPage into an image kept in a QCache keyed by page index, with its cost in
 * KiB. relayout is the one place where zoom, layout, scroll ranges and cache validity are brought
 * into line, and the zoom setters, PagesChanged and resizes all end there. m_navigating tells
 * scrollContentsBy whether a scroll came from code, so that only scrolling by the user picks the
 * current page from what is most visible.
 */
#include "platform/report/ReportPageView.h"

#include "platform/report/Report.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

// What the page cache may hold, in KiB: about 28 Letter pages at 100 %.
constexpr int CacheKiB = 96 * 1024;

// The mark colours carry alpha, so the page shows through a marked box.
const QColor Desk(128, 128, 128);
const QColor WeakMark(255, 230, 0, 110);
const QColor StrongMark(255, 120, 0, 150);

} // namespace

ReportPageView::ReportPageView(const Report &report, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_report(report)
{
    // StrongFocus lets clicks and Tab give the view the keys that keyPressEvent handles.
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills the whole viewport with Desk before anything else, so Qt need not clear it
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // The maximum cost is in the same KiB units that pageImage charges per page.
    m_cache.setMaxCost(CacheKiB);
    // With no anchor, this only sizes the layout and the scroll bars for the report's current
    // pages.
    relayout(-1);
}

int ReportPageView::PageCount() const
{
    return m_report.PageCount();
}

void ReportPageView::PagesChanged()
{
    m_cache.clear();
    const int count = PageCount();
    // For example, a current page of 7 in a new job of 3 pages becomes 2, and a job with no pages
    // gives -1. The signal is emitted even when the index is unchanged.
    m_current = count == 0 ? -1 : std::clamp(m_current, 0, count - 1);
    relayout(m_current);
    emit CurrentPageChanged(m_current);
}

void ReportPageView::SetZoomMode(ZoomMode mode)
{
    m_mode = mode;
    relayout(m_current);
}

void ReportPageView::SetZoomPercentage(double percent)
{
    m_mode = Percentage;
    m_requested = PreviewZoom::ClampPercentage(percent);
    relayout(m_current);
}

double ReportPageView::fittedPercentage() const
{
    const QSizeF pageMm = m_report.PageSizeMm();
    const double dpi = logicalDpiX();
    // The room is the viewport less the layout margin on both sides.
    const QSize room = viewport()->size() - QSize(2, 2) * PreviewPageLayout::Margin;
    const double width = PreviewZoom::PercentageToFit(room.width(), pageMm.width(), dpi);
    if (m_mode == FitWidth)
        return width;
    // FitPage takes the smaller of the two fits, so that the whole page fits both ways.
    return std::min(width, PreviewZoom::PercentageToFit(room.height(), pageMm.height(), dpi));
}

void ReportPageView::relayout(int anchorPage)
{
    // Keeps the anchor page's part in sight where it was, in proportion.
    double within = 0;
    // This must be computed from the old layout, before m_layout is replaced. It is the viewport
    // top's distance below the anchor page, as a fraction of one page pitch (page height plus
    // gap). With a page top at 1000, an origin of 1250, a margin of 10 and a pitch of 1100, it is
    // 260/1100. At a doubled pitch of 2200 that becomes 520 rows below ScrollTopOfPage.
    if (anchorPage >= 0 && anchorPage < m_layout.PageCount()) {
        const int top = m_layout.PageRect(anchorPage, viewport()->width()).top();
        within = double(origin().y() - top + PreviewPageLayout::Margin)
            / (m_layout.PageSize().height() + PreviewPageLayout::Gap);
    }
    const double percent = m_mode == Percentage ? m_requested : fittedPercentage();
    const PreviewPageLayout layout(
        PageCount(), m_report.PageSizeMm(), percent, double(logicalDpiX()));
    // The cache survives a relayout with the same paint resolution and page count, so a resize
    // that keeps the zoom repaints nothing.
    if (layout.PaintDpi() != m_layout.PaintDpi() || layout.PageCount() != m_layout.PageCount())
        m_cache.clear();
    m_layout = layout;
    const QSize content = m_layout.ContentSize();
    const QSize view = viewport()->size();
    {
        // A shorter range moves the scroll bars on its own, and the anchor
        // scroll moves them again: neither is the user scrolling, so neither
        // may change the current page.
        const bool navigating = m_navigating;
        m_navigating = true;
        horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
        horizontalScrollBar()->setPageStep(view.width());
        verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
        // A page step of nine tenths keeps a tenth of the last screenful in sight; it is at least
        // 1 for a tiny viewport.
        verticalScrollBar()->setPageStep(std::max(1, view.height() * 9 / 10));
        if (anchorPage >= 0 && anchorPage < m_layout.PageCount())
            scrollToRow(m_layout.ScrollTopOfPage(anchorPage)
                + int(
                    std::lround(within * (m_layout.PageSize().height() + PreviewPageLayout::Gap))));
        m_navigating = navigating;
    }
    // The tolerance keeps floating-point noise in a recomputed fit from emitting ZoomChanged.
    const bool changed = std::abs(percent - m_percent) > 1e-9;
    m_percent = percent;
    viewport()->update();
    if (changed)
        emit ZoomChanged(m_percent);
}

QPoint ReportPageView::origin() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ReportPageView::scrollToRow(int row)
{
    verticalScrollBar()->setValue(row);
}

void ReportPageView::setCurrent(int index)
{
    // An unchanged index emits nothing.
    if (index == m_current)
        return;
    m_current = index;
    emit CurrentPageChanged(m_current);
}

void ReportPageView::GoToPage(int index)
{
    if (PageCount() == 0)
        return;
    index = std::clamp(index, 0, PageCount() - 1);
    // Without the flag, scrollContentsBy would replace the index with the most visible page. That
    // can differ, for instance for a short last page below a taller viewport.
    m_navigating = true;
    scrollToRow(m_layout.ScrollTopOfPage(index));
    m_navigating = false;
    setCurrent(index);
}

void ReportPageView::ShowBox(int index, const QRectF &boxMm)
{
    if (index < 0 || index >= PageCount())
        return;
    const QRect box = m_layout.MmToContent(index, boxMm, viewport()->width()).toAlignedRect();
    const QRect view(origin(), viewport()->size());
    m_navigating = true;
    // Each axis scrolls only when the box is not already wholly in view; vertically, the box's
    // centre lands a third of the way down.
    if (box.top() < view.top() || box.bottom() > view.bottom())
        scrollToRow(box.center().y() - view.height() / 3);
    if (box.left() < view.left() || box.right() > view.right())
        horizontalScrollBar()->setValue(box.center().x() - view.width() / 2);
    m_navigating = false;
    setCurrent(index);
    viewport()->update();
}

void ReportPageView::SetMarks(std::vector<Mark> marks, int strong)
{
    m_marks = std::move(marks);
    m_strong = strong;
    viewport()->update();
}

QImage ReportPageView::RenderPage(const Report &report, int index, int dpi)
{
    // A one-page layout at 100 % and the given dpi supplies the image size.
    const PreviewPageLayout layout(1, report.PageSizeMm(), 100, dpi);
    QImage image(layout.PageSize(), QImage::Format_RGB32);
    // Dots per metre equal dpi × 1000 / 25.4, so 96 dpi gives 3780.
    const int perMetre = int(std::lround(dpi * 1000 / 25.4));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    report.PaintPage(index, painter);
    return image;
}

QImage ReportPageView::pageImage(int index)
{
    // The image is painted at PaintDpi times this ratio and tagged with it, so it draws at the
    // layout's logical size and stays sharp on high-density screens.
    const qreal ratio = devicePixelRatioF();
    // A page painted for another screen's ratio is painted again.
    if (const QImage *cached = m_cache.object(index);
        cached && qFuzzyCompare(cached->devicePixelRatio(), ratio))
        return *cached;
    QImage image = RenderPage(m_report, index, int(std::lround(m_layout.PaintDpi() * ratio)));
    image.setDevicePixelRatio(ratio);
    ++m_pagesPainted;
    // The cost is at least 1 KiB. When the total exceeds the limit, QCache deletes the least
    // recently used pages.
    m_cache.insert(index, new QImage(image), std::max(1, int(image.sizeInBytes() / 1024)));
    return image;
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Desk);
    const QPoint at = origin();
    // Only pages in the visible rows are painted, and pageImage renders any that are missing on
    // demand.
    const auto [first, last] = m_layout.PagesIn(at.y(), viewport()->height());
    for (int i = first; i <= last; ++i) {
        const QRect page = m_layout.PageRect(i, viewport()->width()).translated(-at);
        // The dark rectangle offset by 3 pixels is the page's shadow.
        painter.fillRect(page.translated(3, 3), QColor(80, 80, 80));
        painter.drawImage(page.topLeft(), pageImage(i));
    }
    for (int m = 0; m < int(m_marks.size()); ++m) {
        const Mark &mark = m_marks[m];
        // Marks on pages outside the visible range are skipped.
        if (mark.Page < first || mark.Page > last)
            continue;
        const QRectF box
            = m_layout.MmToContent(mark.Page, mark.BoxMm, viewport()->width()).translated(-at);
        // The strong mark is grown by one pixel on each side and outlined, so it stands out from
        // the weak ones.
        if (m == m_strong) {
            painter.fillRect(box.adjusted(-1, -1, 1, 1), StrongMark);
            painter.setPen(QPen(QColor(200, 80, 0), 1));
            painter.drawRect(box.adjusted(-1, -1, 1, 1));
        } else {
            painter.fillRect(box, WeakMark);
        }
    }
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Anchoring on the current page keeps it in the same place when the fit zoom changes with the
    // width.
    relayout(m_current);
}

void ReportPageView::scrollContentsBy(int, int)
{
    viewport()->update();
    // Code-driven scrolls set m_navigating and choose the current page themselves.
    if (!m_navigating)
        setCurrent(m_layout.MostVisiblePage(origin().y(), viewport()->height()));
}

void ReportPageView::keyPressEvent(QKeyEvent *event)
{
    // When a whole page pitch fits in the viewport, Page Up and Page Down step by pages rather
    // than by screenfuls.
    const bool wholePageInSight
        = m_layout.PageSize().height() + PreviewPageLayout::Gap <= viewport()->height();
    switch (event->key()) {
    case Qt::Key_PageDown:
        if (wholePageInSight)
            GoToPage(m_current + 1);
        else
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_PageUp:
        if (wholePageInSight)
            GoToPage(m_current - 1);
        else
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_Home:
        GoToPage(0);
        return;
    case Qt::Key_End:
        // With no pages this is GoToPage(-1), which returns at once.
        GoToPage(PageCount() - 1);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReportPageView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl and the wheel zoom in steps of 10 %.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            SetZoomPercentage(std::round(m_percent / 10.0 + steps) * 10.0);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}
