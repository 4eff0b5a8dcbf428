#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QPrinter;

// What a print job is asked to print, as the print dialog leaves it on the
// printer. Pure data, so the order of the sheets can be worked out and
// checked without a printer.
struct ReportPrintRequest
{
    enum Range { AllPages, PageRange, CurrentPage, Selection };

    Range PrintRange = AllPages;
    // The page list of a page range, from 1 ("1,3,5-6": 1-1, 3-3, 5-6);
    // empty: FromPage to ToPage. Each page prints once, in the order of the
    // ranges. A printer keeps its list sorted (QPageRanges), so "6,1" typed
    // in the print dialog prints page 1, then page 6.
    std::vector<std::pair<int, int>> Ranges;
    int FromPage = 0; // from 1; 0 with ToPage 0: no range given
    int ToPage = 0;
    int CurrentPageNo = 1; // the page the preview shows, from 1
    int Copies = 1;
    bool Collate = true;
    bool LastPageFirst = false;
    // The device makes the copies itself (a printer's driver): one set is sent.
    bool DeviceMakesCopies = false;
};

// The pages (0-based) of a job of `pageCount` pages, one entry per sheet, in
// printing order. A range or page list is kept within the pages, each page
// once; a selection, which a report does not have, prints every page.
// Collated copies repeat the whole range (2,3,2,3); uncollated copies repeat
// each page (2,2,3,3).
std::vector<int> ReportPrintOrder(int pageCount, const ReportPrintRequest &request);

// A page list as the user types it in the print dialog, read for a report of
// `pageCount` pages: pages and ranges "first-last" separated by commas,
// blanks allowed around each ("1, 3, 5-6"). A range given backwards ("3-1")
// is the same pages forwards.
struct ReportPageList
{
    std::vector<std::pair<int, int>> Ranges; // from 1, first <= last, in the order given
    // Why nothing may print, naming the report's pages ("The report has 6
    // pages: page 99 does not exist."); empty when the list can print.
    QString Refusal;
};
ReportPageList ReadPageList(const QString &text, int pageCount);

// The request a printer carries after the print dialog, its whole page list
// included; `currentPage` is the page the preview shows.
ReportPrintRequest ReportPrintRequestOf(const QPrinter &printer, int currentPage);

// The print dialog hands a page list to the print spooler too, as the job
// option "page-ranges", which the spooler applies to the sheets it receives.
// The program sends only the pages asked for, so a job's options lose that
// selection: each page is selected once. `jobOptions` alternates names and
// values.
QStringList WithoutSpoolerPageRanges(const QStringList &jobOptions);
// The job options of `printer` (its print engine's spooler options); empty
// where the engine keeps none, as a PDF file's does not.
QStringList JobOptionsOf(const QPrinter &printer);
// Takes the spooler's page selection off `printer`'s job options.
void LeavePageSelectionToTheProgram(QPrinter &printer);

// Where the print dialog suggests a PDF file: "Report.pdf" in the documents
// folder, or in the home folder where there is no documents folder.
QString SuggestedPdfPath(const QString &documentsFolder, const QString &homeFolder);
