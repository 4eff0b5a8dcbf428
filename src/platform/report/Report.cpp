#include "platform/report/Report.h"

#include "platform/app/Application.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreviewForm.h"

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

Report::Report()
    : m_pages(std::make_unique<ReportPages>())
{
}

Report::~Report() = default;

ReportBand *Report::Band(const QString &name)
{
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
        m_pages = ReportGenerator(*this).run();
    } catch (...) {
        Reset();
        throw;
    }
}

void Report::PaintPage(int index, QPainter &painter) const
{
    QPaintDevice *device = painter.device();
    m_pages->paintPage(index, painter, device->logicalDpiX(), device->logicalDpiY());
}

void Report::paintPages(QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw EReportError(QStringLiteral("The report \"%1\" cannot be printed: the print device "
                                          "could not be opened.")
                               .arg(DocumentName));
    for (int i = 0; i < PageCount(); ++i) {
        if (i > 0)
            device.newPage();
        PaintPage(i, painter);
    }
    if (!painter.end())
        throw EReportError(
            QStringLiteral("The report \"%1\" could not be printed completely.").arg(DocumentName));
}

void Report::PrintToPrinter(QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(PrinterSetup.PageLayout());
    printer.setDocName(DocumentName);
    Generate();
    paintPages(printer);
}

void Report::PrintToFile(const QString &pdfPath)
{
    Generate();
    // The writer creates the file when painting begins; any failure from then
    // on removes what was written.
    bool done = false;
    {
        QPdfWriter writer(pdfPath);
        writer.setResolution(1200);
        writer.setTitle(DocumentName);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setPageLayout(PrinterSetup.PageLayout());
        try {
            paintPages(writer);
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

bool Report::Print()
{
    m_lastError.clear();
    m_jobFailed = false;
    if (DeviceType.compare(QLatin1String("Screen"), Qt::CaseInsensitive) != 0) {
        QPrinter printer(QPrinter::HighResolution);
        runGuarded([&] { PrintToPrinter(printer); });
        return !m_jobFailed;
    }

    ReportPreviewForm form(*this, QApplication::activeWindow());
    m_previewForm = &form;
    struct Forget
    {
        Report &report;
        ~Forget() { report.m_previewForm = nullptr; }
    } forget { *this };
    form.ApplySettings();
    if (OnPreviewFormCreate)
        OnPreviewFormCreate();
    form.exec();
    return !m_jobFailed;
}

bool Report::runGuarded(const std::function<void()> &job)
{
    try {
        job();
        return true;
    } catch (const std::exception &error) {
        m_jobFailed = true;
        m_lastError = Application::messageOf(error);
        Application::handleException(error);
    } catch (...) {
        m_jobFailed = true;
        m_lastError = QStringLiteral("Unknown error.");
        Application::handleException(std::current_exception());
    }
    return false;
}

PrinterCaps Report::CurrentPrinterCaps() const
{
    QPrinter printer(QPrinter::HighResolution);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // No printer installed: the PDF device has no paper of its own, so it
        // takes the report's, portrait way up like a printer's sheet, and
        // keeps its own printable-area margins.
        printer.setPageSize(QPageSize(
            PrinterSetup.PaperSizeMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch));
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    PrinterCaps caps;
    caps.DpiX = printer.logicalDpiX();
    caps.DpiY = printer.logicalDpiY();
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    caps.HorzRes = page.width();
    caps.VertRes = page.height();
    caps.OffsetX = page.left() - paper.left();
    caps.OffsetY = page.top() - paper.top();
    return caps;
}
