/*
 * Tests how a report chooses and orders the pages it prints and how it works with QPrinter and
 * Qt's print dialog. ReportPrintOrder is checked directly on a five-page report for ranges,
 * copies, collation, reversed order and page lists. The other tests print a layout of one page per
 * record into PDF files through a plain QPrinter, the preview form's printer and dialog set-up, a
 * printer whose engine keeps spooler job options, and Qt's dialog filled in by a timer. They then
 * read each printed page's number back from the PDF text. SuggestedPdfPath and
 * WithoutSpoolerPageRanges get checks of their own.
 */
#include "platform/app/Application.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/report/ReportPrintRequest.h"

#include "support/CaseName.h"
#include "support/PdfText.h"
#include "support/WithoutPrinters.h"
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPageRanges>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

struct OrderCase
{
    const char *name;
    ReportPrintRequest request;
    // The test turns these 1-based pages into the zero-based indices ReportPrintOrder gives.
    std::vector<int> pages; // from 1
};

class PrintOrderCases : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(PrintOrderCases, GivesTheSheetsInPrintingOrder)
{
    // ReportPrintOrder gives zero-based page indices in the order the sheets come out, one entry
    // per sheet, so copies repeat entries.
    const OrderCase &c = GetParam();
    std::vector<int> expected;
    for (const int page : c.pages)
        expected.push_back(page - 1);
    EXPECT_EQ(ReportPrintOrder(5, c.request), expected);
}

// Builds a request that defaults to one collated copy with current page 1; from and to count pages
// from 1.
ReportPrintRequest request(ReportPrintRequest::Range range, int from, int to, int copies = 1,
    bool collate = true, int current = 1)
{
    ReportPrintRequest r;
    r.PrintRange = range;
    r.FromPage = from;
    r.ToPage = to;
    r.Copies = copies;
    r.Collate = collate;
    r.CurrentPageNo = current;
    return r;
}

// A page range given as a page list, as the dialog's "Pages" field gives it.
ReportPrintRequest listed(
    std::vector<std::pair<int, int>> ranges, int copies = 1, bool collate = true)
{
    // From and to span the whole list, from the first range's start to the last range's end, while
    // Ranges decides the pages. For example {1,1},{3,3},{5,6} spans 1 to 6; page 6 drops out on
    // the five-page report, leaving 1, 3 and 5.
    ReportPrintRequest r = request(
        ReportPrintRequest::PageRange, ranges.front().first, ranges.back().second, copies, collate);
    r.Ranges = std::move(ranges);
    return r;
}

// Asks for the sheets with the last page first.
ReportPrintRequest reversed(ReportPrintRequest r)
{
    r.LastPageFirst = true;
    return r;
}

// The device makes the copies, so the order lists each page once whatever Copies says.
ReportPrintRequest byDevice(ReportPrintRequest r)
{
    r.DeviceMakesCopies = true;
    return r;
}

using R = ReportPrintRequest;
// Worked cases on five pages. Collated copies of 2 to 3 repeat the run (2,3,2,3), while uncollated
// copies repeat each page (2,2,3,3). A range past the end is cut at 5, and a backwards range is
// swapped. 0 to 0 means every page, a current page past the end becomes page 5, Selection prints
// every page, and zero copies prints once. With LastPageFirst, each of two copies of 2 to 4 runs
// 4,3,2.
INSTANTIATE_TEST_SUITE_P(Report, PrintOrderCases,
    ::testing::Values(OrderCase { "AllPagesOnce", request(R::AllPages, 0, 0), { 1, 2, 3, 4, 5 } },
        OrderCase { "RangeTwoToThree", request(R::PageRange, 2, 3), { 2, 3 } },
        OrderCase { "CollatedCopies", request(R::PageRange, 2, 3, 2, true), { 2, 3, 2, 3 } },
        OrderCase { "UncollatedCopies", request(R::PageRange, 2, 3, 2, false), { 2, 2, 3, 3 } },
        OrderCase { "FirstPageAlone", request(R::PageRange, 1, 1), { 1 } },
        OrderCase { "RangeBeyondTheEndIsCut", request(R::PageRange, 4, 9), { 4, 5 } },
        OrderCase { "RangeGivenBackwards", request(R::PageRange, 3, 2), { 2, 3 } },
        OrderCase { "NoRangeGivenIsAll", request(R::PageRange, 0, 0), { 1, 2, 3, 4, 5 } },
        OrderCase { "CurrentPage", request(R::CurrentPage, 0, 0, 1, true, 4), { 4 } },
        OrderCase { "CurrentPageKeptWithin", request(R::CurrentPage, 0, 0, 1, true, 9), { 5 } },
        OrderCase { "SelectionIsEveryPage", request(R::Selection, 0, 0), { 1, 2, 3, 4, 5 } },
        OrderCase {
            "LastPageFirst", reversed(request(R::PageRange, 2, 4, 2)), { 4, 3, 2, 4, 3, 2 } },
        OrderCase { "DeviceMakesTheCopies", byDevice(request(R::PageRange, 2, 3, 3)), { 2, 3 } },
        OrderCase { "ZeroCopiesPrintsOnce", request(R::AllPages, 0, 0, 0), { 1, 2, 3, 4, 5 } },
        OrderCase { "PageList", listed({ { 1, 1 }, { 3, 3 }, { 5, 6 } }), { 1, 3, 5 } },
        OrderCase { "PageListCollated", listed({ { 2, 2 }, { 4, 4 } }, 2, true), { 2, 4, 2, 4 } },
        OrderCase {
            "PageListUncollated", listed({ { 2, 2 }, { 4, 4 } }, 2, false), { 2, 2, 4, 4 } },
        OrderCase {
            "PageListOverlapsPrintEachPageOnce", listed({ { 1, 3 }, { 2, 4 } }), { 1, 2, 3, 4 } },
        OrderCase { "PageListReversed", reversed(listed({ { 1, 2 }, { 5, 5 } })), { 5, 2, 1 } }),
    CaseName());

TEST(PrintOrder, NoPagesNoSheets)
{
    // With no pages, nothing prints whatever range and copies are asked for.
    EXPECT_TRUE(ReportPrintOrder(0, request(R::PageRange, 1, 3, 2)).empty());
}

TEST(SuggestedPdfFile, DocumentsFolderOrHomeWhereItIsMissing)
{
    // The Documents folder is used only once it exists. Before the mkdir, and with an empty path,
    // the suggestion is Report.pdf in the home folder.
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Documents"));
    EXPECT_EQ(
        SuggestedPdfPath(documents, home.path()), home.filePath(QStringLiteral("Report.pdf")));
    EXPECT_EQ(
        SuggestedPdfPath(QString(), home.path()), home.filePath(QStringLiteral("Report.pdf")));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(SuggestedPdfPath(documents, home.path()),
        QDir(documents).filePath(QStringLiteral("Report.pdf")));
}

// Four pages, each saying which it is.
const char *const FourPages = R"json({
  "name": "Four",
  "page": { "margins": { "top": 10, "bottom": 10, "left": 10, "right": 10 } },
  "dataPipeline": "rows",
  "pipelines": [ { "name": "rows", "kind": "jit", "recordCount": 4,
                   "fields": [ { "name": "N", "type": "integer" } ] } ],
  "bands": [ { "name": "detail", "kind": "detail", "height": 250, "elements": [
    { "name": "which", "kind": "systemVariable", "variable": "pageSetDesc",
      "left": 0, "top": 0, "width": 60, "height": 6 } ] } ]
})json";

// Prints FourPages into PDF files. Each record's 250 mm detail band fills a page, since two bands
// exceed the 259.4 mm a Letter sheet's 279.4 mm leaves inside 10 mm margins. So four records give
// the four pages the tests expect.
class PrintToPdfPrinter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ReportLayout::LoadFromData(report, FourPages, QStringLiteral("four.json"));
    }

    // The pages of the printed file, each reduced to its page number.
    std::vector<int> printed(QPrinter &printer)
    {
        // The second argument is the current page, 3 here, which is the only page the "current
        // page" case expects.
        report.PrintToPrinter(printer, 3);
        std::vector<int> pages;
        const QString pdf = printer.outputFileName();
        for (int i = 1; i <= PdfText::pageCount(pdf); ++i) {
            const QString text = PdfText::page(pdf, i);
            // The second space-separated word of each page's text is read as that page's number.
            pages.push_back(text.section(QLatin1Char(' '), 1, 1).toInt());
        }
        return pages;
    }

    QTemporaryDir dir;
    Report report;
};

TEST_F(PrintToPdfPrinter, PrintsTheRangeCopiesAndCollationTheDialogAsked)
{
    struct Case
    {
        const char *name;
        QPrinter::PrintRange range;
        int from, to, copies;
        bool collate;
        std::vector<int> pages;
    };
    const Case cases[] = {
        { "all", QPrinter::AllPages, 0, 0, 1, true, { 1, 2, 3, 4 } },
        { "two to three", QPrinter::PageRange, 2, 3, 1, true, { 2, 3 } },
        { "two copies collated", QPrinter::PageRange, 2, 3, 2, true, { 2, 3, 2, 3 } },
        { "two copies uncollated", QPrinter::PageRange, 2, 3, 2, false, { 2, 2, 3, 3 } },
        { "page one alone", QPrinter::PageRange, 1, 1, 1, true, { 1 } },
        { "current page", QPrinter::CurrentPage, 0, 0, 1, true, { 3 } },
    };
    for (const Case &c : cases) {
        // Each case uses a fresh printer that writes its own file, named after the case.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("%1.pdf").arg(c.name)));
        printer.setPrintRange(c.range);
        printer.setFromTo(c.from, c.to);
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        EXPECT_EQ(printed(printer), c.pages) << c.name;
    }
}

TEST_F(PrintToPdfPrinter, ThePreviewsPrinterIsAPdfFileTitledWithTheCaption)
{
    RUN_WITHOUT_PRINTERS();
    ReportPreviewForm form(report);
    form.setWindowTitle(QStringLiteral("Minimum Payment Calculator"));
    QPrinter printer(QPrinter::HighResolution);
    // With no printers, PreparePrinter selects PDF output with Report.pdf as the file. The file is
    // then moved into the temporary folder before printing.
    form.PreparePrinter(printer);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_TRUE(printer.outputFileName().endsWith(QStringLiteral("/Report.pdf")))
        << printer.outputFileName().toStdString();
    printer.setOutputFileName(dir.filePath(QStringLiteral("titled.pdf")));
    report.PrintToPrinter(printer);
    // The window caption becomes the PDF's Title, and all four pages print.
    EXPECT_EQ(PdfText::info(printer.outputFileName(), QStringLiteral("Title")),
        QStringLiteral("Minimum Payment Calculator"));
    EXPECT_EQ(PdfText::pageCount(printer.outputFileName()), 4);
}

TEST_F(PrintToPdfPrinter, TheDialogOffersRangeCurrentPageCopiesAndAFile)
{
    ReportPreviewForm form(report);
    // Generating first lets the dialog's page limits come from the four laid-out pages.
    report.Generate();
    QPrinter printer(QPrinter::HighResolution);
    form.PreparePrinter(printer);
    QPrintDialog dialog(&printer);
    form.PrepareDialog(dialog);
    for (const auto option :
        { QAbstractPrintDialog::PrintToFile, QAbstractPrintDialog::PrintPageRange,
            QAbstractPrintDialog::PrintCollateCopies, QAbstractPrintDialog::PrintCurrentPage })
        EXPECT_TRUE(dialog.testOption(option)) << option;
    // Selection is not offered, unlike the four options above.
    EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_EQ(dialog.minPage(), 1);
    EXPECT_EQ(dialog.maxPage(), 4);
    EXPECT_EQ(dialog.fromPage(), 1);
    EXPECT_EQ(dialog.toPage(), 4) << "the range offered runs over every page";
}

// Six pages, the printer set up as the print dialog leaves it for a page list.
TEST_F(PrintToPdfPrinter, APageListPrintsExactlyItsPagesInOrder)
{
    // A six-page copy of the layout, made by editing recordCount in the JSON text before loading.
    Report six;
    ReportLayout::LoadFromData(six,
        QByteArray(FourPages).replace("\"recordCount\": 4", "\"recordCount\": 6"),
        QStringLiteral("six.json"));
    struct Case
    {
        const char *list;
        int copies;
        bool collate;
        std::vector<int> pages;
    };
    const Case cases[] = { { "1,3,5-6", 1, true, { 1, 3, 5, 6 } },
        { "2,4", 2, true, { 2, 4, 2, 4 } }, { "2,4", 2, false, { 2, 2, 4, 4 } } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
        printer.setPrintRange(QPrinter::PageRange);
        // The page list is set through QPageRanges together with PageRange, as the dialog leaves
        // the printer.
        printer.setPageRanges(QPageRanges::fromString(QLatin1String(c.list)));
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        // Current page 1 plays no part, since the range is a page list.
        six.PrintToPrinter(printer, 1);
        std::vector<int> pages;
        for (int i = 1; i <= PdfText::pageCount(printer.outputFileName()); ++i)
            pages.push_back(
                PdfText::page(printer.outputFileName(), i).section(QLatin1Char(' '), 1, 1).toInt());
        EXPECT_EQ(pages, c.pages);
    }
}

// The options form a flat key and value list. Taking off "page-ranges" removes its value too and
// keeps the other pairs in their order.
TEST(SpoolerJobOptions, ThePageListIsTakenOffAndEverythingElseKept)
{
    const QStringList options = { QStringLiteral("media"), QStringLiteral("Letter"),
        QStringLiteral("page-ranges"), QStringLiteral("2-2,4-4"), QStringLiteral("page-set"),
        QStringLiteral("odd"), QStringLiteral("job-priority"), QStringLiteral("50") };
    EXPECT_EQ(WithoutSpoolerPageRanges(options),
        QStringList({ QStringLiteral("media"), QStringLiteral("Letter"), QStringLiteral("page-set"),
            QStringLiteral("odd"), QStringLiteral("job-priority"), QStringLiteral("50") }));
    EXPECT_TRUE(WithoutSpoolerPageRanges({}).isEmpty());
}

// A printer's print engine that keeps the spooler's job options, as the
// CUPS engine does, and passes everything else to a PDF printer's engine: a
// printer job without a printer.
class SpoolerEngine : public QPrintEngine
{
public:
    explicit SpoolerEngine(QPrintEngine &pdf)
        : m_pdf(pdf)
    {
    }
    // JobOptions is held in Options, and every other property goes to the PDF engine, so the
    // format and file name set on m_pdf decide the output.
    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override
    {
        if (key == JobOptions)
            Options = value.toStringList();
        else
            m_pdf.setProperty(key, value);
    }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        return key == JobOptions ? QVariant(Options) : m_pdf.property(key);
    }
    // Page breaks, aborts, metrics and printer state all come from the PDF engine, so the job
    // writes an ordinary PDF file.
    bool newPage() override { return m_pdf.newPage(); }
    bool abort() override { return m_pdf.abort(); }
    int metric(QPaintDevice::PaintDeviceMetric id) const override { return m_pdf.metric(id); }
    QPrinter::PrinterState printerState() const override { return m_pdf.printerState(); }

    static constexpr auto JobOptions = PrintEnginePropertyKey(0xfe00);
    // The spooler's job options as key and value pairs, which the test reads after the job.
    QStringList Options;

private:
    QPrintEngine &m_pdf;
};

// The engines are the printer's to keep: QPrinter::setEngines takes neither.
class SpoolerPrinter : public QPrinter
{
public:
    explicit SpoolerPrinter(const QString &file)
        : QPrinter(QPrinter::HighResolution)
    {
        m_pdf.setOutputFormat(QPrinter::PdfFormat);
        m_pdf.setOutputFileName(file);
        // m_pdf is initialised before this body runs, so its print engine already exists to wrap.
        // The wrapper becomes this printer's print engine, while m_pdf's paint engine does the
        // painting.
        Engine = std::make_unique<SpoolerEngine>(*m_pdf.printEngine());
        setEngines(Engine.get(), m_pdf.paintEngine());
    }
    std::unique_ptr<SpoolerEngine> Engine;

private:
    QPrinter m_pdf { QPrinter::HighResolution };
};

TEST_F(PrintToPdfPrinter, APrinterJobOfAPageListLeavesTheSpoolerNoSelection)
{
    const QString file = dir.filePath(QStringLiteral("spooled.pdf"));
    SpoolerPrinter printer(file);
    // As the print dialog leaves a page list "2,4" for a CUPS printer.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2,4")));
    printer.Engine->Options = { QStringLiteral("page-ranges"), QStringLiteral("2-2,4-4"),
        QStringLiteral("media"), QStringLiteral("Letter") };
    // Printing must strip page-ranges from the job options and keep media Letter, and the file
    // must hold exactly pages 2 and 4.
    report.PrintToPrinter(printer, 1);
    EXPECT_EQ(printer.Engine->Options.join(QLatin1Char(' ')), QStringLiteral("media Letter"))
        << "the spooler would select from the pages sent";
    std::vector<int> pages;
    for (int i = 1; i <= PdfText::pageCount(file); ++i)
        pages.push_back(PdfText::page(file, i).section(QLatin1Char(' '), 1, 1).toInt());
    EXPECT_EQ(pages, std::vector<int>({ 2, 4 }));
}

// The user of the print dialog, as Qt's dialog on this system offers it:
// Options, "Pages" with `pages` typed, printing to the PDF file `pdf`, then
// Print. The dialog is filled once it shows, whatever printer it shows first.
void printFromTheDialog(ReportPreviewForm &form, const QString &pdf, const QString &pages)
{
    // PrintFromDialog runs the dialog modally and returns only once it closes. This timer,
    // parented to the form, therefore polls every 20 ms from inside that loop until the dialog is
    // visible, then fills it in once.
    auto *timer = new QTimer(&form);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &form, pdf, pages] {
        auto *dialog = form.findChild<QPrintDialog *>();
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *pagesChoice = dialog->findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"));
        auto *pagesField = dialog->findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // Widgets are found by the object names of Qt's own dialog. If any is missing, the failure
        // is recorded and the dialog rejected so the test does not hang.
        if (!printers || !file || !pagesChoice || !pagesField || !buttons) {
            ADD_FAILURE() << "the print dialog lacks the fields of Qt's own";
            dialog->reject();
            return;
        }
        // Choosing the PDF file entry makes the dialog write to the file name set next rather than
        // to a device.
        printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
        file->setText(pdf);
        pagesChoice->setChecked(true);
        pagesField->setText(pages);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    timer->start(20);
    form.PrintFromDialog();
    // Deleting the timer stops the polling before the next case reuses the form.
    delete timer;
}

class PrintFromTheDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ReportLayout::LoadFromData(report,
            QByteArray(FourPages).replace("\"recordCount\": 4", "\"recordCount\": 6"),
            QStringLiteral("six.json"));
        // Generated before any form is built, so the dialog sees six pages.
        report.Generate();
        // Error messages go into shown rather than a message box, so the tests can compare their
        // text.
        Application::setErrorSink(
            [this](const QString &, const QString &message) { shown << message; });
    }
    void TearDown() override { Application::setErrorSink({}); }

    QTemporaryDir dir;
    Report report;
    QStringList shown;
};

// Qt's dialog hands a list it cannot read over as all pages, and a page
// the report lacks as it is: either printed pages before.
TEST_F(PrintFromTheDialog, APageListThatNamesAMissingPageOrCannotBeReadPrintsNothing)
{
    struct Case
    {
        const char *pages;
        const char *message;
    };
    const Case cases[] = {
        { "99", "The report has 6 pages: page 99 does not exist." },
        { "7", "The report has 6 pages: page 7 does not exist." },
        { "5-9", "The report has 6 pages: pages 7 to 9 do not exist." },
        { "0", "The report has 6 pages: page 0 does not exist." },
        { "abc",
            "The report has 6 pages: \"abc\" is not a list of pages. Give pages from 1 to 6 "
            "separated by commas, and ranges of pages with a hyphen, such as 1,3-6." },
        { "2,,4",
            "The report has 6 pages: \"2,,4\" is not a list of pages. Give pages from 1 to 6 "
            "separated by commas, and ranges of pages with a hyphen, such as 1,3-6." },
        { "-2",
            "The report has 6 pages: \"-2\" is not a list of pages. Give pages from 1 to 6 "
            "separated by commas, and ranges of pages with a hyphen, such as 1,3-6." },
        { "",
            "The report has 6 pages: no page is given. Give pages from 1 to 6 separated by "
            "commas, and ranges of pages with a hyphen, such as 1,3-6." },
    };
    ReportPreviewForm form(report);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pages);
        shown.clear();
        // Each case names its own file, so a file left by an earlier case cannot satisfy the
        // check.
        const QString pdf = dir.filePath(QStringLiteral("refused %1.pdf").arg(c.pages));
        printFromTheDialog(form, pdf, QString::fromLatin1(c.pages));
        // The joined messages must equal exactly one expected message, so a second report of the
        // same error fails.
        EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(), c.message);
        EXPECT_FALSE(QFile::exists(pdf)) << "pages: " << PdfText::page(pdf, 1).toStdString();
        // A refused list leaves the report with its six generated pages.
        EXPECT_EQ(report.PageCount(), 6) << "the preview keeps its pages";
    }
}

TEST_F(PrintFromTheDialog, APageListPrintsExactlyItsPages)
{
    struct Case
    {
        const char *pages;
        std::vector<int> printed;
    };
    // A range given backwards names the same pages forwards; a list prints
    // its pages in ascending order.
    const Case cases[] = { { "2,4", { 2, 4 } }, { "1,3,5-6", { 1, 3, 5, 6 } },
        { " 6 , 1 ", { 1, 6 } }, { "3-1", { 1, 2, 3 } } };
    ReportPreviewForm form(report);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pages);
        const QString pdf = dir.filePath(QStringLiteral("printed %1.pdf").arg(c.pages));
        printFromTheDialog(form, pdf, QString::fromLatin1(c.pages));
        // shown is not cleared between cases, so a message from any earlier case also fails the
        // later ones.
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        std::vector<int> pages;
        for (int i = 1; i <= PdfText::pageCount(pdf); ++i)
            pages.push_back(PdfText::page(pdf, i).section(QLatin1Char(' '), 1, 1).toInt());
        EXPECT_EQ(pages, c.printed);
    }
}

} // namespace
