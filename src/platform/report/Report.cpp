/*
 * Holds a report's layout (bands, pipelines, page setup) and the pages of its last print job.
 * Generate lays out pages through ReportGenerator into a ReportPages object, which the page
 * queries and PaintPage read. Printing and PDF output both generate first, then pick an order of
 * page indexes and paint them one per sheet through paintPages. A failed generation drops all
 * pages, so queries never see a partial job.
 */
#include "platform/report/Report.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPrintRequest.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

// Starts with an empty page set, so page queries work before any job.
Report::Report()
    : m_pages(std::make_unique<ReportPages>())
{
}

// Defined here, where ReportPages is a complete type, as the unique_ptr destructor requires.
Report::~Report() = default;

ReportBand *Report::Band(const QString &name)
{
    // With duplicate names the first band in printing order wins.
    for (ReportBand &band : Bands) {
        if (band.Name == name)
            return &band;
    }
    return nullptr;
}

ReportBand *Report::Band(BandKind kind)
{
    for (ReportBand &band : Bands) {
        if (band.Kind == kind)
            return &band;
    }
    return nullptr;
}

ReportElement *Report::Element(const QString &name)
{
    for (ReportBand &band : Bands) {
        if (ReportElement *element = band.Element(name))
            return element;
    }
    return nullptr;
}

ReportPipeline *Report::AddPipeline(std::unique_ptr<ReportPipeline> pipeline)
{
    m_pipelines.push_back(std::move(pipeline));
    // The report keeps ownership; the pointer stays valid as the vector grows, since only the
    // unique_ptrs move.
    return m_pipelines.back().get();
}

ReportPipeline *Report::Pipeline(const QString &name)
{
    for (const auto &pipeline : m_pipelines) {
        if (pipeline->Name == name)
            return pipeline.get();
    }
    return nullptr;
}

ModelPipeline *Report::DBPipeline(const QString &name)
{
    // Null when no pipeline has the name or it is of another type.
    return dynamic_cast<ModelPipeline *>(Pipeline(name));
}

JITPipeline *Report::JITPipelineNamed(const QString &name)
{
    return dynamic_cast<JITPipeline *>(Pipeline(name));
}

int Report::PageCount() const
{
    return int(m_pages->pages.size());
}

QStringList Report::TextsOnPage(int index) const
{
    QStringList texts;
    // An index outside the last job's pages gives an empty list.
    if (index < 0 || index >= PageCount())
        return texts;
    for (const PlacedElement &item : m_pages->pages[index].items) {
        const ElementKind kind = item.element().Kind;
        if (kind == ElementKind::Label || kind == ElementKind::DataText
            || kind == ElementKind::SystemVariable)
            texts.append(item.text);
    }
    return texts;
}

QStringList Report::ElementsOnPage(int index) const
{
    QStringList names;
    if (index < 0 || index >= PageCount())
        return names;
    for (const PlacedElement &item : m_pages->pages[index].items)
        names.append(item.element().Name);
    return names;
}

std::vector<ReportTextRun> Report::TextRuns(int index) const
{
    if (index < 0 || index >= PageCount())
        return {};
    return m_pages->textRuns(index);
}

QRectF ReportTextRun::RangeMm(int from, int length) const
{
    const int n = int(Text.size());
    from = std::clamp(from, 0, n);
    // Example: Text "abc", from 1, length 5: n = 3, to = clamp(6, 1, 3) = 3, so the box spans
    // EdgesMm[1] to EdgesMm[3]. A negative length gives an empty range at from.
    const int to = std::clamp(from + std::max(0, length), from, n);
    // Without one edge per character boundary, the whole run's box is returned.
    if (EdgesMm.size() != size_t(n) + 1)
        return BoxMm;
    return QRectF(EdgesMm[from], BoxMm.top(), EdgesMm[to] - EdgesMm[from], BoxMm.height());
}

QSizeF Report::PageSizeMm() const
{
    return PrinterSetup.PageSizeMm();
}

void Report::Reset()
{
    m_pages = std::make_unique<ReportPages>();
    m_absolutePageNo = 0;
}

void Report::Generate()
{
    // The report fonts are read at the first job, off the way to the first window.
    RegisterReportFonts();
    try {
        // The old pages are kept until generation succeeds; on failure Reset drops them and the
        // page number too before rethrowing.
        m_pages = ReportGenerator(*this, m_absolutePageNo).run();
    } catch (...) {
        Reset();
        throw;
    }
}

void Report::PaintPage(int index, QPainter &painter) const
{
    QPaintDevice *device = painter.device();
    // The device's logical resolution sets the pixel scale of the painting.
    m_pages->paintPage(index, painter, device->logicalDpiX(), device->logicalDpiY());
}

void Report::paintPages(QPagedPaintDevice &device, const std::vector<int> &order)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw EReportError(QStringLiteral("The report \"%1\" cannot be printed: the print device "
                                          "could not be opened.")
                               .arg(DocumentName));
    for (size_t i = 0; i < order.size(); ++i) {
        // The first sheet is opened by begin, so a new page is started only between sheets.
        if (i > 0)
            device.newPage();
        PaintPage(order[i], painter);
    }
    // end reports failure of the whole job, such as a spooler error after painting.
    if (!painter.end())
        throw EReportError(
            QStringLiteral("The report \"%1\" could not be printed completely.").arg(DocumentName));
}

void Report::PrintToPrinter(QPrinter &printer, int currentPage)
{
    // Full-page mode puts the painter's origin at the paper corner, matching page layouts measured
    // from the sheet edge.
    printer.setFullPage(true);
    printer.setPageLayout(PrinterSetup.PageLayout());
    if (printer.docName().isEmpty())
        printer.setDocName(DocumentName);
    // Generated first, so the page count is known when the request's range and order are worked
    // out.
    Generate();
    // Read before the printer's page selection is cleared on the next line.
    const ReportPrintRequest request = ReportPrintRequestOf(printer, currentPage);
    // The pages asked for are the ones sent: the spooler selects none again.
    LeavePageSelectionToTheProgram(printer);
    paintPages(printer, ReportPrintOrder(PageCount(), request));
}

void Report::PrintToFile(const QString &pdfPath, const QString &title)
{
    Generate();
    const std::vector<int> order = ReportPrintOrder(PageCount(), ReportPrintRequest());
    // The writer creates the file when painting begins; any failure from then
    // on removes what was written.
    bool done = false;
    {
        QPdfWriter writer(pdfPath);
        writer.setResolution(1200);
        writer.setTitle(title.isEmpty() ? DocumentName : title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(PrinterSetup.PageLayout());
        try {
            paintPages(writer, order);
            done = true;
        } catch (...) {
        }
    }
    if (!done) {
        QFile::remove(pdfPath);
        throw EReportError(
            QStringLiteral("The report cannot be written to the file \"%1\".").arg(pdfPath));
    }
}
