#pragma once

#include "platform/report/PreviewPageLayout.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>
#include <QRectF>
#include <vector>

class Report;

// The pages of a report's last job in one continuous column, scrolled through.
//
// Each page is painted by Report::PaintPage onto an image at the zoom's
// resolution, the paint path of the printer and the PDF file, so the screen
// shows what prints. Pages are painted only when they come into sight and
// kept, for the current zoom, in a cache of bounded size; a new zoom or a
// new job drops them.
//
// The current page is the one navigation went to, or, after the user has
// scrolled, the one with the largest part in sight. Keys: Page Up/Down move
// a screenful (a page where a whole page fits), Home/End and Ctrl+Home/End
// the first and last page; arrows scroll.
class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum ZoomMode { FitWidth, FitPage, Percentage };

    explicit ReportPageView(const Report &report, QWidget *parent = nullptr);

    // Takes the pages of a new job: page count and size, and drops what
    // was painted.
    void PagesChanged();
    int PageCount() const;

    void SetZoomMode(ZoomMode mode);
    void SetZoomPercentage(double percent); // switches to Percentage
    ZoomMode Mode() const { return m_mode; }
    // The zoom now shown, in percent of the page's true size.
    double ZoomPercentage() const { return m_percent; }

    // The current page, from 0; -1 without pages.
    int CurrentPage() const { return m_current; }
    // Scrolls page `index` (0-based, kept within the pages) to the top.
    void GoToPage(int index);
    // Scrolls so that `boxMm` on page `index` is in sight and makes that
    // page current.
    void ShowBox(int index, const QRectF &boxMm);

    // Boxes to mark on the pages, in millimetres, and the one marked more
    // strongly (-1: none).
    struct Mark
    {
        int Page = 0;
        QRectF BoxMm;
    };
    void SetMarks(std::vector<Mark> marks, int strong);

    const PreviewPageLayout &Layout() const { return m_layout; }
    // Pages painted since the view was made (checks and benchmarks).
    int PagesPainted() const { return m_pagesPainted; }

    // Page `index` of `report` painted onto a white image at `dpi` dots per
    // inch, the size PreviewPageLayout gives it.
    static QImage RenderPage(const Report &report, int index, int dpi);

signals:
    void CurrentPageChanged(int index);
    void ZoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void relayout(int anchorPage);
    double fittedPercentage() const;
    QImage pageImage(int index);
    QPoint origin() const; // content coordinates of the viewport's corner
    void setCurrent(int index);
    void scrollToRow(int row);

    const Report &m_report;
    ZoomMode m_mode = FitWidth;
    double m_requested = 100; // the percentage of Percentage mode
    double m_percent = 100; // shown
    PreviewPageLayout m_layout;
    QCache<int, QImage> m_cache;
    int m_current = -1;
    bool m_navigating = false;
    std::vector<Mark> m_marks;
    int m_strong = -1;
    int m_pagesPainted = 0;
};
