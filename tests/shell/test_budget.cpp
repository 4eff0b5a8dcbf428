#include "test_mainwindow_support.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/settings/ScreenFit.h"
#include "shell/WebPages.h"

#include "support/PdfText.h"
#include "support/PreviewCloser.h"
#include <QAction>
#include <QDate>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

namespace {

using BudgetSheet = MainWindowTest;

TEST_F(BudgetSheet, PrintsOneLetterPageWithThisYearsCopyright)
{
    create();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("budget.pdf"));
    window->rpt102070Budget->PrintToFile(pdf);
    const QString keep = qEnvironmentVariable("PENWICK_REPORT_OUT");
    if (!keep.isEmpty()) {
        QFile::remove(keep + QStringLiteral("/budget.pdf"));
        QFile::copy(pdf, keep + QStringLiteral("/budget.pdf"));
    }

    EXPECT_EQ(PdfText::pageCount(pdf), 1);
    EXPECT_EQ(
        PdfText::info(pdf, QStringLiteral("Page size")), QStringLiteral("612 x 792 pts (letter)"));
    const QString text = PdfText::page(pdf, 1);
    EXPECT_TRUE(text.startsWith(QStringLiteral("The 10-20-70 Budget"))) << text.toStdString();
    const QString copyright = TAppInfo::CopyrightForYear(QDate::currentDate().year());
    EXPECT_TRUE(text.endsWith(copyright + QLatin1Char(' ') + MakerAddress(QString())))
        << text.toStdString();
    for (const char *heading : { "10% SAVINGS", "20% SPENDING", "70% LIVING EXPENSES", "Start Now",
             "Track Expenses", "Review", "Adjust Priorities", "10-15-75", "5-15-80" })
        EXPECT_TRUE(text.contains(QLatin1String(heading))) << heading;
    const QStringList fonts = PdfText::embeddedFonts(pdf);
    EXPECT_TRUE(fonts.join(QLatin1Char(' ')).contains(QStringLiteral("Tahoma")))
        << fonts.join(QLatin1Char(' ')).toStdString();
}

TEST_F(BudgetSheet, PreviewOpensAtTheStoredPlaceAndStoresItCrossed)
{
    // "Left" holds the top edge and "Top" the left edge.
    writeSettings("[102070]\r\nHeight=640\r\nWidth=720\r\nLeft=35\r\nTop=55\r\n");
    create();
    QRect opened;
    QString caption;
    bool minMax = true;
    int zoom = 0;
    QList<bool> offered;
    whenPreviewOpens([&](ReportPreviewForm &form) {
        opened = QRect(form.Left(), form.Top(), form.Width(), form.Height());
        zoom = form.ZoomPercentage();
        caption = form.windowTitle();
        minMax = form.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        // Search is offered; thumbnails and outline are not.
        for (const char *name : { "actFind", "actThumbnails", "actOutline" })
            offered << form.findChild<QAction *>(QLatin1String(name))->isEnabled();
        form.SetLeft(200);
        form.SetTop(150);
        form.SetWidth(700);
        form.SetHeight(610);
    });
    window->act102070Budget->trigger();
    EXPECT_EQ(opened, QRect(55, 35, 720, 640));
    EXPECT_EQ(caption, QStringLiteral("10-20-70 Budget"));
    EXPECT_EQ(offered, QList<bool>({ true, false, false }));
    EXPECT_EQ(zoom, 100);
    EXPECT_FALSE(minMax);
    EXPECT_EQ(page(), "tabSplashScreen");
    EXPECT_EQ(
        QRect(window->F102070Left, window->F102070Top, window->F102070Width, window->F102070Height),
        QRect(200, 150, 700, 610));
    EXPECT_TRUE(
        settingsText().contains("[102070]\r\nHeight=610\r\nWidth=700\r\nLeft=150\r\nTop=200\r\n"))
        << settingsText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BudgetSheet, EveryJobPutsThePreviewBackToTheStoredPlace)
{
    create();
    QRect afterJob;
    QRect available;
    whenPreviewOpens([&](ReportPreviewForm &form) {
        available = form.screen()->availableGeometry();
        form.SetLeft(300);
        form.SetTop(200);
        form.SetWidth(600);
        // A print from the preview, or its activation from another window,
        // runs a new job; the job starts by applying the stored geometry.
        form.Rerender();
        afterJob = QRect(form.Left(), form.Top(), form.Width(), form.Height());
    });
    window->act102070BudgetExecute();
    EXPECT_EQ(afterJob, ScreenFit::FitInside(QRect(10, 10, 914, 800), available));
}

// The ink of the "Start Now" heading, bold Tahoma, as the preview paints the
// page and as the PDF file holds it, both at 150 dots per inch.
TEST_F(BudgetSheet, ThePreviewPaintsTheHeadingAsBoldAsThePdf)
{
    create();
    Report &report = *window->rpt102070Budget;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("budget.pdf"));
    report.PrintToFile(pdf);
    QRectF heading;
    for (const ReportTextRun &run : report.TextRuns(0)) {
        if (run.Text == QLatin1String("Start Now"))
            heading = run.BoxMm;
    }
    ASSERT_FALSE(heading.isNull());
    const int dpi = 150;
    const QImage preview = ReportPageView::RenderPage(report, 0, dpi);
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                  { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), pdf, out.filePath(QStringLiteral("page")) }),
        0);
    const QImage printed(out.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(printed.isNull());
    auto ink = [&](const QImage &image) {
        const QRect box(int(heading.left() * dpi / 25.4), int(heading.top() * dpi / 25.4),
            int(heading.width() * dpi / 25.4) + 1, int(heading.height() * dpi / 25.4) + 1);
        double sum = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const double onScreen = ink(preview);
    const double onPaper = ink(printed);
    ASSERT_GT(onPaper, 0);
    // The emboldened face carries half as much ink again as the regular one;
    // the screen's and poppler's rasterisers differ by less than a fifth.
    EXPECT_GT(onScreen / onPaper, 0.95) << onScreen << " against " << onPaper;
    EXPECT_LT(onScreen / onPaper, 1.4) << onScreen << " against " << onPaper;
}

// One set of search boxes holds at every resolution: each text of the
// sheet, rich-text lines down to the foot of the columns, has its glyphs
// inside its box on the page as the preview paints it.
TEST_F(BudgetSheet, EveryTextsBoxCoversItsInkAtEveryResolution)
{
    create();
    Report &report = *window->rpt102070Budget;
    report.Generate();
    for (const int dpi : { 72, 96, 150 }) {
        const QImage page = ReportPageView::RenderPage(report, 0, dpi);
        for (const ReportTextRun &run : report.TextRuns(0)) {
            const QRectF box = run.RangeMm(0, int(run.Text.size()));
            const QRect px(int(box.left() * dpi / 25.4), int(box.top() * dpi / 25.4),
                int(box.width() * dpi / 25.4), int(box.height() * dpi / 25.4));
            int dark = 0;
            for (int y = px.top(); y <= px.bottom(); ++y)
                for (int x = px.left(); x <= px.right(); ++x)
                    dark += qGray(page.pixel(x, y)) < 160;
            EXPECT_GT(dark, int(run.Text.trimmed().size()))
                << run.Text.toStdString() << " at " << dpi;
        }
    }
}

} // namespace
