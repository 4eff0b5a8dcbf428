// Both printed reports as paper and printers need them: opaque pages a
// PostScript printer takes as they are, text that reads back as plain
// letters, and rules that show on screen at every zoom.

#include "test_mainwindow_support.h"

#include "calculator/TfmeMinimumPayment.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportUnits.h"

#include "support/FileBytes.h"
#include "support/PagePart.h"
#include "support/PdfText.h"
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class ReportsOnPaper : public MainWindowTest
{
protected:
    // Both reports, their pages made.
    std::vector<Report *> reports()
    {
        create();
        window->actMinPmtCalcExecute();
        if (!window->FResourceFrame)
            return {};
        std::vector<Report *> both
            = { window->rpt102070Budget.get(), window->FResourceFrame->Report1.get() };
        for (Report *report : both)
            report->Generate();
        return both;
    }

    // `report` printed on a PDF printer, the way a print job reaches CUPS.
    QString printed(Report &report)
    {
        const QString pdf = out.filePath(report.Name + QStringLiteral(".pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        report.PrintToPrinter(printer);
        return pdf;
    }

    QTemporaryDir out;
};

// A soft mask or a transparency group makes CUPS's PostScript filter turn
// the whole page into a picture. Qt writes every dictionary as plain text,
// outside any stream, so the file's bytes show each of them.
TEST_F(ReportsOnPaper, ThePdfOfEachReportHoldsNoTransparency)
{
    const std::vector<Report *> both = reports();
    ASSERT_EQ(both.size(), 2u);
    for (Report *report : both) {
        SCOPED_TRACE(report->Name.toStdString());
        const QByteArray pdf = ReadAll(printed(*report));
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_FALSE(pdf.contains("/ObjStm")) << "dictionaries hidden in object streams";
        ASSERT_TRUE(pdf.contains("/Image")) << "the logo";
        const QString text = QString::fromLatin1(pdf);
        // Qt's graphics state says "/SMask /None": no soft mask.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("/SMask(?!\\s*/None)"))))
            << "a soft mask";
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("/S\\s*/Transparency"))))
            << "a transparency group";
        // Constant opacity other than 1.
        const QRegularExpression alpha(QStringLiteral("/(CA|ca)\\s+([0-9.]+)"));
        for (auto match = alpha.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            EXPECT_EQ(m.captured(2).toDouble(), 1.0) << m.captured(0).toStdString();
        }
    }
}

// The text of a PDF is its letters: searching it or copying from it with
// any tool finds the words as written.
TEST_F(ReportsOnPaper, ThePdfTextOfEachReportIsPlainLetters)
{
    const std::vector<Report *> both = reports();
    ASSERT_EQ(both.size(), 2u);
    for (Report *report : both) {
        SCOPED_TRACE(report->Name.toStdString());
        const QString text
            = PdfText::run(QStringLiteral("pdftotext"), { printed(*report), QStringLiteral("-") });
        ASSERT_FALSE(text.isEmpty());
        QString ligatures;
        for (const QChar c : text) {
            if (c.unicode() >= 0xFB00 && c.unicode() <= 0xFB06)
                ligatures += c;
        }
        EXPECT_TRUE(ligatures.isEmpty()) << ligatures.toStdString();
        if (report == window->rpt102070Budget.get()) {
            for (const char *word : { "first", "refill", "fit" })
                EXPECT_TRUE(text.contains(QLatin1String(word))) << word;
        }
    }
}

// The rows of page 1 of `report` between `topMm` and `bottomMm`, painted
// at `dpi` as the preview paints a page, in which every pixel from `leftMm`
// to `rightMm` has the colour `ink`.
int rowsInked(const Report &report, const QRectF &mm, QColor ink, int dpi)
{
    const QImage strip = PagePart(report, 0, ReportUnits::MmToDots(mm, dpi).toAlignedRect(), dpi);
    int rows = 0;
    for (int y = 0; y < strip.height(); ++y) {
        bool all = true;
        for (int x = 0; x < strip.width() && all; ++x)
            all = strip.pixelColor(x, y) == ink;
        rows += all ? 1 : 0;
    }
    return rows;
}

// The budget sheet's header rule, 2.25 points thick: at least a pixel on
// screen at every zoom, its own thickness on paper.
TEST_F(ReportsOnPaper, TheBudgetSheetsHeaderRuleShowsAtEveryZoom)
{
    create();
    Report &report = *window->rpt102070Budget;
    report.Generate();
    const QColor rule(58, 132, 189);
    // Across the page right of the logo, from the foot of the logo's box
    // to the foot of the rule's.
    const QRectF across(80, 25, 120, 7);
    ReportPageView view(report);
    for (const int zoom : { 25, 26, 27, 30, 33, 50, 75, 100 }) {
        view.SetZoomPercentage(zoom);
        const int dpi = view.Layout().PaintDpi();
        EXPECT_GE(rowsInked(report, across, rule, dpi), 1) << zoom << " %, " << dpi << " dpi";
    }
    EXPECT_NEAR(rowsInked(report, across, rule, 1200), 2.25 / 72 * 1200, 1) << "on paper";
}

} // namespace
