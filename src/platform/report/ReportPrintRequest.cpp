/*
 * Turns what the print dialog leaves on a QPrinter into plain data, and that data into the pages
 * to print. ReportPrintRequestOf copies the printer's range, page list, copies and page order into
 * a ReportPrintRequest, and ReportPrintOrder expands it into one 0-based page per sheet.
 * ReadPageList checks the text typed in the dialog against the report's page count before anything
 * prints, and builds its refusal from reportHas and howToWriteAList. The job-option helpers remove
 * the spooler's own page selection, and SuggestedPdfPath picks the default file.
 */
#include "platform/report/ReportPrintRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QPageRanges>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>
#include <limits>
#include <optional>

std::vector<int> ReportPrintOrder(int pageCount, const ReportPrintRequest &request)
{
    std::vector<int> order;
    if (pageCount <= 0)
        return order;
    // The ranges of pages, from 1, before they are kept within the pages.
    std::vector<std::pair<int, int>> ranges { { 1, pageCount } };
    // With an empty list and FromPage and ToPage both 0, a page range keeps the default 1 to
    // pageCount. One end given alone is completed: FromPage 3 with ToPage 0 on 5 pages gives 3-5.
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
        // The clamp below keeps this within the pages, so CurrentPageNo 0 prints page 1, and 9 on
        // a 5-page report prints page 5.
        ranges = { { request.CurrentPageNo, request.CurrentPageNo } };
        break;
    case ReportPrintRequest::AllPages:
    case ReportPrintRequest::Selection:
        break;
    }
    std::vector<int> range;
    // Marks each page once placed, so overlapping ranges print it only once: 1-3 then 2-4 give
    // indices 0,1,2,3.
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
    // Reverses after duplicates are dropped, so 1-3 with LastPageFirst gives indices 2,1,0.
    if (request.LastPageFirst)
        std::reverse(range.begin(), range.end());

    // When the device makes copies, only one set is sent; otherwise Copies below 1 counts as 1.
    // For indices 1,2 with 2 copies, collated gives 1,2,1,2 and uncollated gives 1,1,2,2.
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

namespace {

QString reportHas(int pageCount)
{
    if (pageCount <= 0)
        return QStringLiteral("The report has no pages");
    return pageCount == 1 ? QStringLiteral("The report has 1 page")
                          : QStringLiteral("The report has %1 pages").arg(pageCount);
}

// How a list is written, with an example the report's pages allow.
QString howToWriteAList(int pageCount)
{
    if (pageCount <= 1)
        return QStringLiteral("Give page 1.");
    // Each example stays within the pages: 6 pages gives "1,3-6".
    const QString example = pageCount == 2 ? QStringLiteral("1-2")
        : pageCount == 3                   ? QStringLiteral("1,3")
                                           : QStringLiteral("1,3-%1").arg(pageCount);
    return QStringLiteral("Give pages from 1 to %1 separated by commas, and ranges of pages with "
                          "a hyphen, such as %2.")
        .arg(pageCount)
        .arg(example);
}

// A page number of a list: its digits, blanks around them allowed. A number
// too large for any report counts as the largest.
std::optional<qint64> pageNumberOf(const QString &item)
{
    const QString digits = item.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    // Only ASCII digits pass, so a sign, a stray hyphen or digits of another script make the item
    // unreadable.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    // Digits that overflow qint64 become the largest value. That value then fails the page-count
    // check below and is reported as missing pages, not as unreadable.
    return ok ? number : std::numeric_limits<qint64>::max();
}

} // namespace

ReportPageList ReadPageList(const QString &text, int pageCount)
{
    ReportPageList list;
    if (text.trimmed().isEmpty()) {
        list.Refusal = QStringLiteral("%1: no page is given. %2")
                           .arg(reportHas(pageCount), howToWriteAList(pageCount));
        return list;
    }
    std::vector<std::pair<qint64, qint64>> read;
    for (const QString &item : text.split(QLatin1Char(','))) {
        // A single number gives one part, which serves as both first and last. "1-2-3" has three
        // parts and is refused. "-3" and the empty item between ",," give an empty part, which
        // pageNumberOf refuses.
        const QStringList ends = item.split(QLatin1Char('-'));
        const std::optional<qint64> first = pageNumberOf(ends.front());
        const std::optional<qint64> last = pageNumberOf(ends.back());
        if (ends.size() > 2 || !first || !last) {
            list.Refusal
                = QStringLiteral("%1: \"%2\" is not a list of pages. %3")
                      .arg(reportHas(pageCount), text.trimmed(), howToWriteAList(pageCount));
            return list;
        }
        read.emplace_back(std::min(*first, *last), std::max(*first, *last));
    }
    // The first range in list order that leaves the pages decides the refusal. On 6 pages, "4-9"
    // gives from 7 to 9 ("pages 7 to 9 do not exist"), "0-3" gives page 0, and "8" gives page 8.
    for (const auto &[first, last] : read) {
        if (first >= 1 && last <= pageCount)
            continue;
        // The first part of the range the report lacks: page 0, or the pages
        // after its last.
        const qint64 from = first < 1 ? first : std::max<qint64>(first, pageCount + 1);
        const qint64 to = first < 1 ? 0 : last;
        list.Refusal = from == to
            ? QStringLiteral("%1: page %2 does not exist.").arg(reportHas(pageCount)).arg(from)
            : QStringLiteral("%1: pages %2 to %3 do not exist.")
                  .arg(reportHas(pageCount))
                  .arg(from)
                  .arg(to);
        return list;
    }
    // Every range reaching here lies within 1..pageCount, so narrowing to int keeps its values.
    for (const auto &[first, last] : read)
        list.Ranges.emplace_back(int(first), int(last));
    return list;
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
    // Only a page range carries its list; FromPage and ToPage are copied whatever the range.
    if (request.PrintRange == ReportPrintRequest::PageRange) {
        for (const QPageRanges::Range &r : printer.pageRanges().toRangeList())
            request.Ranges.emplace_back(r.from, r.to);
    }
    request.CurrentPageNo = currentPage;
    request.Copies = printer.copyCount();
    request.Collate = printer.collateCopies();
    request.LastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    // When this is true, ReportPrintOrder sends a single set and leaves the copies to the device.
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
    // Walks the list as name/value pairs; a trailing name without a value is dropped.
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
    // When JobOptionsOf found no engine, both lists are empty and equal. So printEngine() is only
    // dereferenced when it exists, and the property is only written when something was removed.
    if (kept != options)
        printer.printEngine()->setProperty(JobOptionsProperty, kept);
}

QString SuggestedPdfPath(const QString &documentsFolder, const QString &homeFolder)
{
    const QFileInfo documents(documentsFolder);
    // An empty documents path, or one that is not an existing folder, falls back to the home
    // folder.
    const QString folder
        = !documentsFolder.isEmpty() && documents.isDir() ? documentsFolder : homeFolder;
    return QDir(folder).filePath(QStringLiteral("Report.pdf"));
}
