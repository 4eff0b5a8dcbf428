// Both printed reports are laid out once: the preview at any zoom, a screen
// of any density, a PDF file and a printer of any resolution show the same
// lines of text in the same places.

#include "test_mainwindow_support.h"

#include "calculator/TfmeMinimumPayment.h"
#include "platform/report/Report.h"

#include "support/PaintedText.h"

namespace {

using ReportsLaidOutOnce = MainWindowTest;

struct PaintedPage
{
    QStringList lines;
    std::vector<PaintedText::Item> items;
    double dpi;
};

PaintedPage paint(const Report &report, int page, double dpi)
{
    PaintedText device(dpi, report.PageSizeMm());
    {
        QPainter painter(&device);
        report.PaintPage(page, painter);
    }
    return { device.Lines(), device.Items(), dpi };
}

TEST_F(ReportsLaidOutOnce, EveryPageShowsTheSameLinesAtEveryResolution)
{
    create();
    window->actMinPmtCalcExecute();
    ASSERT_NE(window->FResourceFrame, nullptr);
    Report *const reports[]
        = { window->rpt102070Budget.get(), window->FResourceFrame->Report1.get() };
    for (Report *report : reports) {
        report->Generate();
        ASSERT_GT(report->PageCount(), 0);
        for (int page = 0; page < report->PageCount(); ++page) {
            SCOPED_TRACE(
                QStringLiteral("%1, page %2").arg(report->Name).arg(page + 1).toStdString());
            const PaintedPage paper = paint(*report, page, 1200);
            ASSERT_FALSE(paper.lines.isEmpty());
            for (const double dpi : { 24.0, 48.0, 96.0, 144.0, 192.0, 300.0, 600.0 }) {
                const PaintedPage shown = paint(*report, page, dpi);
                EXPECT_EQ(shown.lines, paper.lines) << "at " << dpi << " dpi";
                // Each text starts where it starts on paper, to a dot of the
                // device.
                ASSERT_EQ(shown.items.size(), paper.items.size()) << dpi;
                for (size_t i = 0; i < shown.items.size(); ++i) {
                    const QPointF expected = paper.items[i].At * (dpi / 1200);
                    EXPECT_NEAR(shown.items[i].At.x(), expected.x(), 1.0)
                        << shown.items[i].Text.toStdString() << " at " << dpi;
                    EXPECT_NEAR(shown.items[i].At.y(), expected.y(), 1.0)
                        << shown.items[i].Text.toStdString() << " at " << dpi;
                }
            }
        }
    }
}

} // namespace
