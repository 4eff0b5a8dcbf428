#pragma once

#include "platform/report/ReportBand.h"
#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportPipeline.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class ReportPages;
class ReportPreviewForm;

// What the preview shows when it opens and while it is open.
struct ReportPreviewSettings
{
    enum ZoomMode { zsWholePage, zsPageWidth, zsPercentage };
    enum PageDisplay { pdSingle, pdContinuous };

    ZoomMode Zoom = zsPageWidth;
    int ZoomPercentage = 100; // 25..250
    PageDisplay Display = pdContinuous;
};

// The measures of a print device in its own dots, as a printer driver gives
// them: resolution, printable area and the offsets of that area from the
// sheet's top-left corner.
struct PrinterCaps
{
    double DpiX = 0;
    double DpiY = 0;
    double HorzRes = 0;
    double VertRes = 0;
    double OffsetX = 0;
    double OffsetY = 0;
};

// A banded report: page set-up, bands, pipelines and events, read from a
// layout file (ReportLayout) and driven by the code that owns it.
//
// A print job runs OnBeforePrint, then lays out the pages (each band's
// OnBeforePrint before it prints, data texts taking their values from the
// pipelines), then paints every page through one PaintPage(). The preview,
// a printer and a PDF file all paint the same pages the same way.
//
// Failures: an exception from a handler inside a job ends that job (its PDF
// file is removed, the preview shows no pages); it is handed to the
// application-level handler when the job runs inside the preview's event
// loop, and rethrown by PrintToFile()/PrintToPrinter() otherwise. Print()
// never throws for a failed job; it returns false if any job of the preview
// failed (see LastError()).
class Report
{
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString Name;
    // "Screen": Print() opens the modal preview; "Printer": Print() prints to
    // the default printer without a dialog.
    QString DeviceType = QStringLiteral("Screen");
    QString DocumentName = QStringLiteral("Report");
    ReportPageSetup PrinterSetup;
    ReportPreviewSettings PreviewFormSettings;
    // The pipeline whose records drive the detail band; empty: the detail band
    // prints once. A pipeline with no records gives one blank page.
    QString DataPipeline;

    // Events.
    std::function<void()> OnBeforePrint; // start of every print job
    std::function<void()> OnPreviewFormCreate; // preview exists, not yet shown
    std::function<void()> OnPreviewFormClose; // preview asked to close, still exists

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

    // Prints to the device of DeviceType. With "Screen" this shows the modal
    // preview and returns when it has closed. Returns false when a job failed.
    bool Print();
    // One print job into a PDF file, no dialog. Throws on failure and leaves
    // no partial file.
    void PrintToFile(const QString &pdfPath);
    // One print job onto a printer set up by the caller (its output format may
    // be PDF); no dialog. Throws on failure.
    void PrintToPrinter(QPrinter &printer);
    // Forgets the pages of earlier jobs.
    void Reset();

    // While a job lays out pages: the number of the page being generated,
    // from 1. Outside a job: the last page number.
    int AbsolutePageNo() const { return m_absolutePageNo; }
    // Pages of the last job.
    int PageCount() const;
    // Paints page `index` (0-based) of the last job; the painter's device
    // gives the resolution. Same output every time.
    void PaintPage(int index, QPainter &painter) const;

    // The texts placed on page `index` of the last job, in laying order
    // (labels, data texts, system variables), for tests and checks.
    QStringList TextsOnPage(int index) const;
    // The names of the elements placed on page `index`, in laying order.
    QStringList ElementsOnPage(int index) const;

    // Runs a job's generation only (OnBeforePrint and the layout pass), for
    // tests and benchmarks. Throws what a handler throws.
    void Generate();

    // The open preview window, or null.
    ReportPreviewForm *PreviewForm() const { return m_previewForm; }
    // The measures of the printer a job would use now: the default printer
    // with its current paper, or, when no printer is installed, the PDF
    // device with the report's paper, portrait way up.
    PrinterCaps CurrentPrinterCaps() const;

    QString LastError() const { return m_lastError; }

private:
    friend class ReportPreviewForm;
    friend class ReportGenerator;
    void setAbsolutePageNo(int page) { m_absolutePageNo = page; }
    void paintPages(QPagedPaintDevice &device);
    // Runs a job inside an event handler of the preview: a failure is
    // recorded and shown by the application-level handler. False when it
    // failed.
    bool runGuarded(const std::function<void()> &job);

    std::vector<std::unique_ptr<ReportPipeline>> m_pipelines;
    std::unique_ptr<ReportPages> m_pages;
    ReportPreviewForm *m_previewForm = nullptr;
    int m_absolutePageNo = 0;
    QString m_lastError;
    bool m_jobFailed = false;
};
