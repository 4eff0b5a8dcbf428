#include "platform/report/ReportPrintRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>

std::vector<int> ReportPrintOrder(int pageCount, const ReportPrintRequest &request)
{
    std::vector<int> order;
    if (pageCount <= 0)
        return order;
    // The ranges of pages, from 1, before they are kept within the pages.
    std::vector<std::pair<int, int>> ranges { { 1, pageCount } };
    switch (request.PrintRange) {
    case ReportPrintRequest::PageRange:
        if (!request.Ranges.empty()) {
            ranges = request.Ranges;
        } else if (request.FromPage > 0 || request.ToPage > 0) {
            ranges = { { request.FromPage > 0 ? request.FromPage : 1,
                request.ToPage > 0 ? request.ToPage : pageCount } };
        }
        break;
    case ReportPrintRequest::CurrentPage:
        ranges = { { request.CurrentPageNo, request.CurrentPageNo } };
        break;
    case ReportPrintRequest::AllPages:
    case ReportPrintRequest::Selection:
        break;
    }
    std::vector<int> range;
    std::vector<bool> taken(size_t(pageCount), false);
    for (auto [first, last] : ranges) {
        if (first > last)
            std::swap(first, last);
        first = std::clamp(first, 1, pageCount);
        last = std::clamp(last, 1, pageCount);
        for (int page = first; page <= last; ++page) {
            if (!taken[size_t(page - 1)]) {
                taken[size_t(page - 1)] = true;
                range.push_back(page - 1);
            }
        }
    }
    if (request.LastPageFirst)
        std::reverse(range.begin(), range.end());

    const int copies = request.DeviceMakesCopies ? 1 : std::max(1, request.Copies);
    if (request.Collate || copies == 1) {
        for (int copy = 0; copy < copies; ++copy)
            order.insert(order.end(), range.begin(), range.end());
    } else {
        for (const int page : range)
            order.insert(order.end(), size_t(copies), page);
    }
    return order;
}

ReportPrintRequest ReportPrintRequestOf(const QPrinter &printer, int currentPage)
{
    ReportPrintRequest request;
    switch (printer.printRange()) {
    case QPrinter::AllPages:
        request.PrintRange = ReportPrintRequest::AllPages;
        break;
    case QPrinter::PageRange:
        request.PrintRange = ReportPrintRequest::PageRange;
        break;
    case QPrinter::CurrentPage:
        request.PrintRange = ReportPrintRequest::CurrentPage;
        break;
    case QPrinter::Selection:
        request.PrintRange = ReportPrintRequest::Selection;
        break;
    }
    request.FromPage = printer.fromPage();
    request.ToPage = printer.toPage();
    if (request.PrintRange == ReportPrintRequest::PageRange) {
        for (const QPageRanges::Range &r : printer.pageRanges().toRangeList())
            request.Ranges.emplace_back(r.from, r.to);
    }
    request.CurrentPageNo = currentPage;
    request.Copies = printer.copyCount();
    request.Collate = printer.collateCopies();
    request.LastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    request.DeviceMakesCopies = printer.supportsMultipleCopies();
    return request;
}

namespace {

// The print engine's property that holds the spooler's job options, as
// name/value pairs (Qt's CUPS print engine).
constexpr auto JobOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

QStringList WithoutSpoolerPageRanges(const QStringList &jobOptions)
{
    QStringList kept;
    for (qsizetype i = 0; i + 1 < jobOptions.size(); i += 2) {
        if (jobOptions[i] == QLatin1String("page-ranges"))
            continue;
        kept << jobOptions[i] << jobOptions[i + 1];
    }
    return kept;
}

QStringList JobOptionsOf(const QPrinter &printer)
{
    QPrintEngine *engine = printer.printEngine();
    return engine ? engine->property(JobOptionsProperty).toStringList() : QStringList();
}

void LeavePageSelectionToTheProgram(QPrinter &printer)
{
    const QStringList options = JobOptionsOf(printer);
    const QStringList kept = WithoutSpoolerPageRanges(options);
    if (kept != options)
        printer.printEngine()->setProperty(JobOptionsProperty, kept);
}

QString SuggestedPdfPath(const QString &documentsFolder, const QString &homeFolder)
{
    const QFileInfo documents(documentsFolder);
    const QString folder
        = !documentsFolder.isEmpty() && documents.isDir() ? documentsFolder : homeFolder;
    return QDir(folder).filePath(QStringLiteral("Report.pdf"));
}
