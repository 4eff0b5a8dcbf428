#include "platform/report/ReportPrintRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <algorithm>

std::vector<int> ReportPrintOrder(int pageCount, const ReportPrintRequest &request)
{
    std::vector<int> order;
    if (pageCount <= 0)
        return order;
    int first = 1;
    int last = pageCount;
    switch (request.PrintRange) {
    case ReportPrintRequest::PageRange:
        if (request.FromPage > 0 || request.ToPage > 0) {
            first = request.FromPage > 0 ? request.FromPage : 1;
            last = request.ToPage > 0 ? request.ToPage : pageCount;
            if (first > last)
                std::swap(first, last);
            first = std::clamp(first, 1, pageCount);
            last = std::clamp(last, 1, pageCount);
        }
        break;
    case ReportPrintRequest::CurrentPage:
        first = last = std::clamp(request.CurrentPageNo, 1, pageCount);
        break;
    case ReportPrintRequest::AllPages:
    case ReportPrintRequest::Selection:
        break;
    }
    std::vector<int> range;
    for (int page = first; page <= last; ++page)
        range.push_back(page - 1);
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
    request.CurrentPageNo = currentPage;
    request.Copies = printer.copyCount();
    request.Collate = printer.collateCopies();
    request.LastPageFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    request.DeviceMakesCopies = printer.supportsMultipleCopies();
    return request;
}

QString SuggestedPdfPath(const QString &documentsFolder, const QString &homeFolder)
{
    const QFileInfo documents(documentsFolder);
    const QString folder
        = !documentsFolder.isEmpty() && documents.isDir() ? documentsFolder : homeFolder;
    return QDir(folder).filePath(QStringLiteral("Report.pdf"));
}
