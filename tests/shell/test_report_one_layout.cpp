// Both printed reports are laid out once: the preview at any zoom, a screen
// of any density, a PDF file and a printer of any resolution show the same
// lines of text in the same places.

#include "test_mainwindow_support.h"

#include "calculator/TfmeMinimumPayment.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportTextSearch.h"
#include "platform/report/ReportUnits.h"

#include "support/PagePart.h"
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

// The dark pixels of page `page` within `mm` (millimetres on the sheet) as
// painted at `dpi`, as a box in millimetres; null where there are none.
QRectF inkWithin(const Report &report, int page, const QRectF &mm, double dpi)
{
    // Whole pixels across; down, the rows whose middle lies within `mm`.
    const QRectF dotsWanted = ReportUnits::MmToDots(mm, dpi);
    const int top = int(std::ceil(dotsWanted.top() - 0.5));
    const int bottom = int(std::floor(dotsWanted.bottom() - 0.5));
    const int left = int(std::floor(dotsWanted.left()));
    const QRect area(
        left, top, int(std::ceil(dotsWanted.right())) - left, std::max(1, bottom - top + 1));
    const QImage image = PagePart(report, page, area, dpi);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    if (ink.isNull())
        return {};
    const QRectF dots(QPointF(ink.topLeft() + area.topLeft()), QSizeF(ink.size()));
    const double k = 25.4 / dpi;
    return QRectF(dots.left() * k, dots.top() * k, dots.width() * k, dots.height() * k);
}

// On a screen of pixel ratio 2 the preview paints a page at twice its dots
// per inch. Each highlight of "expenses" covers the word's ink as paper
// shows it, to a pixel, at every zoom: the ink inside the box (and a pixel
// either side) is the word's whole ink.
TEST_F(ReportsLaidOutOnce, AHighlightCoversItsWordsInkOnAScaleTwoScreen)
{
    create();
    Report &report = *window->rpt102070Budget;
    report.Generate();
    ReportTextSearch search;
    search.Find(report, QStringLiteral("expenses"));
    ASSERT_GE(search.Matches().size(), 2u);
    for (const ReportMatch &match : search.Matches()) {
        // The word's ink on paper, from the box and a pixel of paper on either
        // side (above and below lie the lines and rules around it).
        const double paperPixel = 25.4 / 1200;
        const QRectF paper = inkWithin(
            report, match.Page, match.BoxMm.adjusted(-paperPixel, 0, paperPixel, 0), 1200);
        ASSERT_FALSE(paper.isNull());
        for (const double zoom : { 0.5, 1.0, 2.5 }) {
            const double dpi = 96 * 2 * zoom;
            const double pixel = 25.4 / dpi;
            SCOPED_TRACE(testing::Message()
                << "zoom " << zoom << ", match at " << match.BoxMm.top() << " mm");
            const QRectF shown
                = inkWithin(report, match.Page, match.BoxMm.adjusted(-pixel, 0, pixel, 0), dpi);
            ASSERT_FALSE(shown.isNull());
            EXPECT_NEAR(shown.left(), paper.left(), 1.5 * pixel);
            EXPECT_NEAR(shown.right(), paper.right(), 1.5 * pixel);
            EXPECT_NEAR(shown.top(), paper.top(), 1.5 * pixel);
            EXPECT_NEAR(shown.bottom(), paper.bottom(), 1.5 * pixel);
        }
    }
}

} // namespace
