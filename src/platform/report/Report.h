#pragma once

#include "platform/report/ReportBand.h"
#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportTextRun.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class ReportPages;

// What a preview of the report shows when it opens and offers while it is
// open. Plain data of the layout; the preview window reads it.
struct ReportPreviewSettings
{
    enum ZoomMode { zsWholePage, zsPageWidth, zsPercentage };
    enum PageDisplay { pdSingle, pdContinuous };
    // A side pane: not offered, offered but hidden at the start, or shown.
    enum Pane { paneOff, paneHidden, paneShown };

    ZoomMode Zoom = zsPageWidth;
    int ZoomPercentage = 100; // 25..250
    PageDisplay Display = pdContinuous;
    bool TextSearch = true;
    Pane Thumbnails = paneOff;
    // The outline: a node for the report, one below it for each page.
    Pane Outline = paneOff;
};

class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString Name;
    // "Screen": printing opens the modal preview (ReportPreview::Print);
    // "Printer": it prints to the default printer without a dialog.
    QString DeviceType = QStringLiteral("Screen");
    QString DocumentName = QStringLiteral("Report");
    ReportPageSetup PrinterSetup;
    ReportPreviewSettings PreviewFormSettings;
    // The pipeline whose records drive the detail band; empty: the detail band
    // prints once. A pipeline with no records gives one blank page.
    QString DataPipeline;

    // Raised at the start of every print job (preview, printer, file).
    std::function<void()> OnBeforePrint;

    // Bands in printing order; the layout reader fills them.
    std::vector<ReportBand> Bands;
    ReportBand *Band(const QString &name);
    ReportBand *Band(BandKind kind);
    // The element of that name or user name in any band, or null.
    ReportElement *Element(const QString &name);

    // Pipelines are owned by the report; the layout declares them.
    ReportPipeline *AddPipeline(std::unique_ptr<ReportPipeline> pipeline);
    ReportPipeline *Pipeline(const QString &name);
    ModelPipeline *DBPipeline(const QString &name);
    JITPipeline *JITPipelineNamed(const QString &name);

    // One print job into a PDF file, no dialog, every page once; the file's
    // title is `title`, or DocumentName when empty. Throws on failure and
    // leaves no partial file.
    void PrintToFile(const QString &pdfPath, const QString &title = QString());
    // One print job onto a printer set up by the caller (its output format may
    // be PDF); no dialog. It prints what the printer's settings ask: all pages,
    // a range or page list (the spooler is left no page selection of its
    // own), or `currentPage` (from 1) for the current-page choice; copies
    // and collation where the device does not make copies itself; last page
    // first when asked. A printer without a document name gets DocumentName.
    // Throws on failure.
    void PrintToPrinter(QPrinter &printer, int currentPage = 1);
    // Forgets the pages of earlier jobs.
    void Reset();

    // While a job lays out pages: the number of the page being generated,
    // from 1. Outside a job: the last page number.
    int AbsolutePageNo() const { return m_absolutePageNo; }
    // Pages of the last job.
    int PageCount() const;
    // The sheet as printed, in millimetres.
    QSizeF PageSizeMm() const;
    // Paints page `index` (0-based) of the last job; the painter's device
    // gives the resolution. Same output every time, and the same lines and
    // places of text at every resolution.
    void PaintPage(int index, QPainter &painter) const;

    // The texts placed on page `index` of the last job, in laying order
    // (labels, data texts, system variables), for tests and checks.
    QStringList TextsOnPage(int index) const;
    // Every text of page `index` as painted, rich texts line by line, with
    // its box: what a search of the page looks through. Texts are laid out
    // once, whatever the device, so the boxes hold at every resolution.
    std::vector<ReportTextRun> TextRuns(int index) const;
    // The names of the elements placed on page `index`, in laying order.
    QStringList ElementsOnPage(int index) const;

    // Runs a job's generation only (OnBeforePrint and the layout pass), for
    // tests and benchmarks. Throws what a handler throws.
    void Generate();

private:
    // Paints the pages at these indexes, in this order, one sheet each.
    void paintPages(QPagedPaintDevice &device, const std::vector<int> &order);

    std::vector<std::unique_ptr<ReportPipeline>> m_pipelines;
    std::unique_ptr<ReportPages> m_pages;
    int m_absolutePageNo = 0;
};
