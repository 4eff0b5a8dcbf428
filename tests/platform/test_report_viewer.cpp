/*
 * Tests the report preview, first through its page-layout and zoom arithmetic and then through the
 * preview window, driven by simulated keys, clicks, actions and settings. Most window tests use
 * the fixture: SetUp loads a six-page layout whose data field depends on the page being generated.
 * Each test then calls open, which registers a step with whenPreviewOpens and starts the preview
 * with Print. Each step records what it sees into locals captured by reference, and the checks on
 * those locals run after open returns. The last two tests build their own reports, and one of them
 * changes the process-wide number separators and restores them afterwards.
 */
#include "platform/report/PreviewPageLayout.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFindBar.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutline.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/report/ReportThumbnails.h"

#include "platform/format/NumberFormat.h"
#include "platform/report/ReportTextSearch.h"

#include "support/PdfText.h"
#include "support/PreviewCloser.h"
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pages of 100 x 200 pixels (10 x 20 inches at 10 dpi) in a view 300 high:
// page i takes the rows 12 + 212 i to 212 + 212 i.
TEST(PreviewPageLayoutMath, PagesInSightAndTheMostVisibleOne)
{
    // Five pages of 254 x 508 mm at 100 % and 10 dpi. 254 mm is 10 inches, so each page is 100 x
    // 200 pixels.
    const PreviewPageLayout layout(5, QSizeF(254, 508), 100, 10);
    ASSERT_EQ(layout.PageSize(), QSize(100, 200));
    // The width is the page plus a 12-pixel margin on each side, 124. The height is a margin, five
    // pages, four 12-pixel gaps and a closing margin, 1072.
    EXPECT_EQ(layout.ContentSize(), QSize(124, 12 + 5 * 200 + 4 * 12 + 12));
    // Each case gives a window of the content by its top row and height, the first and last page
    // it should touch, and the page expected to show the most rows.
    struct Case
    {
        int top, height, first, last, most;
    };
    // Page 4 spans rows 12 + 4 x 212 = 860 to 1059, so the window from 1000 sees only it. The
    // zero-height window touches no page and gives first 0, last -1.
    const Case cases[] = {
        { 0, 300, 0, 1, 0 }, // page 0 whole, page 1 from row 224
        { 150, 300, 0, 2, 1 }, // 62 rows of page 0, 200 of page 1, 14 of page 2
        { 212, 12, 1, 0, 1 }, // only the gap between pages 0 and 1
        { 211, 2, 0, 0, 0 }, // the last row of page 0
        { 1000, 300, 4, 4, 4 },
        { 0, 0, 0, -1, -1 },
    };
    // MostVisiblePage is asked only for positive heights, so the -1 of the empty case goes
    // unchecked.
    for (const Case &c : cases) {
        const auto [first, last] = layout.PagesIn(c.top, c.height);
        EXPECT_EQ(first, c.first) << c.top << "+" << c.height;
        EXPECT_EQ(last, c.last) << c.top << "+" << c.height;
        if (c.height > 0) {
            EXPECT_EQ(layout.MostVisiblePage(c.top, c.height), c.most) << c.top;
        }
    }
    // The viewport is 300 wide, so the 100-pixel page is centred at (300 - 100) / 2 = 100. Page 2
    // starts at row 12 + 2 x 212 = 436.
    EXPECT_EQ(layout.PageRect(2, 300), QRect(100, 12 + 2 * 212, 100, 200));
    // When the viewport is narrower than the content, the page sits at the left margin instead of
    // being centred.
    EXPECT_EQ(layout.PageRect(2, 50).left(), PreviewPageLayout::Margin);
}

TEST(PreviewPageLayoutMath, ZoomIsKeptInRangeAndPaintedAtWholeDotsPerInch)
{
    // The paint resolution is the screen's dpi scaled by the percentage, held between 25 % and 250
    // % and rounded down. At 100 % it stays 96.
    EXPECT_EQ(PreviewZoom::PaintDpi(100, 96), 96);
    EXPECT_EQ(PreviewZoom::PaintDpi(37, 96), 35); // 35.52 rounded down
    EXPECT_EQ(PreviewZoom::PaintDpi(400, 96), 240); // kept at 250 %
    EXPECT_EQ(PreviewZoom::PaintDpi(5, 96), 24); // kept at 25 %
    // 215.9 mm is 8.5 inches, which at 96 dpi is exactly 816 pixels, so fitting 816 pixels takes
    // 100 %.
    EXPECT_NEAR(PreviewZoom::PercentageToFit(816, 215.9, 96), 100, 1e-9);
    // A page painted at a rounded-down resolution never overhangs its fit.
    const double percent = PreviewZoom::PercentageToFit(700, 215.9, 96);
    // A fitting percentage usually gives a fractional resolution. Painting rounds it down, so the
    // laid-out width stays within the 700 pixels.
    EXPECT_LE(PreviewPageLayout(1, QSizeF(215.9, 279.4), percent, 96).PageSize().width(), 700);
}

// Six pages, each with its number and a word that appears once per page,
// and "twice twice" on page 4.
const char *const SixPages = R"json({
  "name": "Six",
  "page": { "margins": { "top": 10, "bottom": 10, "left": 10, "right": 10 } },
  "preview": { "zoom": "wholePage", "thumbnails": "hidden", "outline": "hidden" },
  "dataPipeline": "rows",
  "pipelines": [ { "name": "rows", "kind": "jit", "recordCount": 6,
                   "fields": [ { "name": "Word", "type": "string" } ] } ],
  "bands": [ { "name": "detail", "kind": "detail", "height": 250, "elements": [
    { "name": "which", "kind": "systemVariable", "variable": "pageSetDesc",
      "left": 0, "top": 0, "width": 60, "height": 6 },
    { "name": "word", "kind": "dataText", "pipeline": "rows", "field": "Word",
      "left": 0, "top": 100, "width": 100, "height": 6 } ] } ]
})json";

// The fixture holds a report loaded from the six-page layout and a preview bound to it; each test
// drives the preview through open.
class ReportViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportLayout::LoadFromData(report, SixPages, QStringLiteral("six.json"));
        // The value is computed while pages are generated, from the page being produced. Page 4
        // gets two case-insensitive matches for twice, and each of the other five pages gets one
        // for once.
        report.JITPipelineNamed(QStringLiteral("rows"))->OnGetFieldValue
            = [this](const QString &, QVariant &value) {
                  value = report.AbsolutePageNo() == 4 ? QStringLiteral("Twice twice")
                                                       : QStringLiteral("Once");
              };
    }

    // Opens the preview, runs `step` on it once its first job has run.
    void open(const std::function<void(ReportPreviewForm &)> &step)
    {
        // The form exists only inside the callback, so everything runs there. It polls up to 250
        // times at 20 ms, about five seconds, until pages are laid out.
        whenPreviewOpens([step](ReportPreviewForm &form) {
            // The first job runs once the window is up; shortcuts want it active.
            for (int i = 0; i < 250 && form.PageView()->PageCount() == 0; ++i)
                QTest::qWait(20);
            // A window that never becomes active fails the test here, but the step still runs.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form, 5000));
            step(form);
        });
        // Print starts the preview, which fires the registered callback. Callers read what the
        // step recorded only after this returns.
        preview.Print();
    }

    Report report;
    // This member is declared after report, so report is already constructed when the preview is
    // initialised with a reference to it.
    ReportPreview preview { report };
};

TEST_F(ReportViewerTest, PageBoxAndKeysMoveThroughThePages)
{
    // Page numbers are read after each action, sometimes from the page box and sometimes from
    // CurrentPage, which are expected to agree.
    std::vector<int> seen;
    QString suffix;
    open([&](ReportPreviewForm &form) {
        ReportPageView *view = form.PageView();
        // The page box is found by object name, and its suffix carries the page count.
        auto *box = form.findChild<QSpinBox *>(QStringLiteral("spnPage"));
        suffix = box->suffix();
        seen.push_back(box->value());
        QTest::keyClick(view, Qt::Key_PageDown); // a whole page is in sight
        seen.push_back(box->value());
        // End goes to page 6; PageUp from there goes back to 5, and Home then goes to 1.
        QTest::keyClick(view, Qt::Key_End);
        seen.push_back(form.CurrentPage());
        QTest::keyClick(view, Qt::Key_PageUp);
        seen.push_back(form.CurrentPage());
        QTest::keyClick(view, Qt::Key_Home);
        seen.push_back(form.CurrentPage());
        // Toolbar actions are triggered directly, so this does not depend on their shortcuts.
        form.findChild<QAction *>(QStringLiteral("actLastPage"))->trigger();
        seen.push_back(box->value());
        form.findChild<QAction *>(QStringLiteral("actPreviousPage"))->trigger();
        seen.push_back(box->value());
        // Setting the box's value must move the preview too, not only follow it.
        box->setValue(2);
        seen.push_back(form.CurrentPage());
        form.findChild<QAction *>(QStringLiteral("actFirstPage"))->trigger();
        seen.push_back(form.CurrentPage());
    });
    EXPECT_EQ(suffix, QStringLiteral(" of 6"));
    // Start on 1, PageDown 2, End 6, PageUp 5, Home 1, last 6, previous 5, box 2, first 1.
    EXPECT_EQ(seen, std::vector<int>({ 1, 2, 6, 5, 1, 6, 5, 2, 1 }));
}

TEST_F(ReportViewerTest, FindBarSearchesAcrossPagesIgnoringCaseAndSaysWhereItStands)
{
    struct Step
    {
        // The one-based current page after a step.
        int page;
        QString standing;
    };
    std::vector<Step> steps;
    open([&](ReportPreviewForm &form) {
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("edtFind"));
        auto *standing = form.findChild<QLabel *>(QStringLiteral("lblFindStanding"));
        // Records the page and the standing label's text after each search step.
        auto note = [&] { steps.push_back({ form.CurrentPage(), standing->text() }); };
        // Starting on page 3 puts the first twice ahead on page 4, the only page that has it.
        form.GoToPage(3);
        QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(form.FindBar()->isVisible());
        EXPECT_TRUE(edit->hasFocus());
        QTest::keyClicks(edit, QStringLiteral("TWICE")); // from page 3 on: page 4
        note();
        QTest::keyClick(edit, Qt::Key_Return); // the second on page 4
        note();
        QTest::keyClick(edit, Qt::Key_Return); // round to the first
        note();
        // Shift+Return searches backwards, wrapping from the first match to the last, 2 of 2.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        note();
        // Typing new text starts a new search from the current page.
        edit->selectAll();
        // Once is on pages 1, 2, 3, 5 and 6. Counted in page order, the one on page 5 is match 4
        // of 5.
        QTest::keyClicks(edit, QStringLiteral("once"));
        note(); // page 5: from the current page 4 on
        // F3 and Shift+F3 step forward and back, as Return and Shift+Return do.
        QTest::keyClick(edit, Qt::Key_F3);
        note();
        QTest::keyClick(edit, Qt::Key_F3, Qt::ShiftModifier);
        note();
        edit->selectAll();
        // An absent word leaves the page where it was and the label says Not found.
        QTest::keyClicks(edit, QStringLiteral("nowhere"));
        note();
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_FALSE(form.FindBar()->isVisible());
        EXPECT_TRUE(form.isVisible()) << "Escape in the find bar closes the bar only";
    });
    const std::vector<std::pair<int, const char *>> expected
        = { { 4, "1 of 2" }, { 4, "2 of 2" }, { 4, "1 of 2" }, { 4, "2 of 2" }, { 5, "4 of 5" },
              { 6, "5 of 5" }, { 5, "4 of 5" }, { 5, "Not found" } };
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].page, expected[i].first) << i;
        EXPECT_EQ(steps[i].standing, QLatin1String(expected[i].second)) << i;
    }
}

TEST_F(ReportViewerTest, MatchesAreMarkedWhereTheTextIsPainted)
{
    open([&](ReportPreviewForm &form) {
        // The search covers the whole report, so it finds both matches on page 4 whatever page is
        // current.
        form.Find(QStringLiteral("Twice"));
        ASSERT_EQ(form.Search().Matches().size(), 2u);
        const ReportMatch first = form.Search().Matches()[0];
        const ReportMatch second = form.Search().Matches()[1];
        // Match pages count from zero, so index 3 is the fourth page, where CurrentPage would say
        // 4.
        EXPECT_EQ(first.Page, 3);
        // Both on the text's line, the second to the right of the first.
        EXPECT_NEAR(first.BoxMm.top(), 10 + 100, 0.01);
        EXPECT_NEAR(first.BoxMm.left(), 10, 0.01);
        EXPECT_GT(second.BoxMm.left(), first.BoxMm.right());
        // The painted page has ink inside each box and none just above.
        const int dpi = 96;
        const QImage page = ReportPageView::RenderPage(report, 3, dpi);
        // Counts dark pixels, gray under 128, in the pixel rectangle covering a millimetre box.
        // For example, 110 mm becomes 110 x 96 / 25.4 = 415.7, cut to 415.
        auto ink = [&](const QRectF &mm) {
            int dark = 0;
            const QRect px(QPoint(int(mm.left() * dpi / 25.4), int(mm.top() * dpi / 25.4)),
                QPoint(int(mm.right() * dpi / 25.4), int(mm.bottom() * dpi / 25.4)));
            for (int y = px.top(); y <= px.bottom(); ++y)
                for (int x = px.left(); x <= px.right(); ++x)
                    dark += qGray(page.pixel(x, y)) < 128;
            return dark;
        };
        EXPECT_GT(ink(first.BoxMm), 10);
        EXPECT_GT(ink(second.BoxMm), 10);
        // The same box moved up by its own height plus 1 mm lies clear of the text line, so it
        // must hold no ink.
        EXPECT_EQ(ink(first.BoxMm.translated(0, -first.BoxMm.height() - 1)), 0);
    });
}

TEST_F(ReportViewerTest, ThumbnailAndOutlinePanesListThePagesAndGoThere)
{
    int thumbnails = 0;
    int outlineNodes = 0;
    bool hiddenAtStart = false;
    bool shownByShortcuts = false;
    int afterOutlineClick = 0;
    int afterThumbnailClick = 0;
    open([&](ReportPreviewForm &form) {
        // Both counts are read while the panes are still hidden, and each pane is expected to list
        // all six pages.
        thumbnails = form.Thumbnails()->EntryCount();
        outlineNodes = form.Outline()->EntryCount();
        hiddenAtStart = form.Thumbnails()->isHidden() && form.Outline()->isHidden();
        // F9 shows the thumbnails and Shift+F9 the outline. The layout's preview settings hide
        // both at start.
        QTest::keyClick(&form, Qt::Key_F9);
        QTest::keyClick(&form, Qt::Key_F9, Qt::ShiftModifier);
        shownByShortcuts = form.Thumbnails()->isVisible() && form.Outline()->isVisible();
        // The outline has a single root named Report whose children are the pages in order, so
        // child 4 is page 5.
        QTreeWidgetItem *root = form.Outline()->topLevelItem(0);
        EXPECT_EQ(root->text(0), QStringLiteral("Report"));
        EXPECT_EQ(root->child(4)->text(0), QStringLiteral("Page 5"));
        // The click signals are emitted directly, so the test does not depend on where items lie
        // on screen.
        emit form.Outline()->itemClicked(root->child(4), 0);
        afterOutlineClick = form.CurrentPage();
        // Thumbnail row 1 is the second page.
        emit form.Thumbnails()->clicked(form.Thumbnails()->model()->index(1, 0));
        afterThumbnailClick = form.CurrentPage();
    });
    EXPECT_EQ(thumbnails, 6);
    EXPECT_EQ(outlineNodes, 6);
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_TRUE(shownByShortcuts);
    EXPECT_EQ(afterOutlineClick, 5);
    EXPECT_EQ(afterThumbnailClick, 2);
}

// Moving the highlight of a pane by keyboard goes to that page, as in
// document viewers: the highlight and the page box agree at every step.
TEST_F(ReportViewerTest, KeysInThumbnailsAndOutlineGoToThePageTheyHighlight)
{
    // Each step gives a pane, a key pressed in it, and the one-based page expected both as the
    // highlight and as the current page.
    struct Step
    {
        const char *pane;
        Qt::Key key;
        int page;
    };
    // The outline steps follow Home in the thumbnails, which left page 1 current, so Down in the
    // outline gives page 2.
    const Step steps[] = { { "thumbnails", Qt::Key_Down, 2 }, { "thumbnails", Qt::Key_Down, 3 },
        { "thumbnails", Qt::Key_End, 6 }, { "thumbnails", Qt::Key_Up, 5 },
        { "thumbnails", Qt::Key_Home, 1 }, { "outline", Qt::Key_Down, 2 },
        { "outline", Qt::Key_End, 6 }, { "outline", Qt::Key_Up, 5 } };
    std::vector<int> current;
    std::vector<int> highlighted;
    open([&](ReportPreviewForm &form) {
        QTest::keyClick(&form, Qt::Key_F9);
        QTest::keyClick(&form, Qt::Key_F9, Qt::ShiftModifier);
        for (const Step &step : steps) {
            const bool thumbnails = QLatin1String(step.pane) == QLatin1String("thumbnails");
            QAbstractItemView *pane
                = thumbnails ? static_cast<QAbstractItemView *>(form.Thumbnails()) : form.Outline();
            // Focus is set first so the key reaches the pane's own item navigation.
            pane->setFocus();
            QTest::keyClick(pane, step.key);
            current.push_back(form.CurrentPage());
            // Thumbnail rows map straight to pages, while outline items carry their zero-based
            // page under Qt::UserRole. Both are turned one-based.
            const QModelIndex item = pane->currentIndex();
            highlighted.push_back(
                thumbnails ? item.row() + 1 : item.data(Qt::UserRole).toInt() + 1);
        }
    });
    std::vector<int> expected;
    for (const Step &step : steps)
        expected.push_back(step.page);
    EXPECT_EQ(highlighted, expected) << "the keys move the highlight";
    EXPECT_EQ(current, expected) << "the preview goes where the highlight is";
}

// A pane shown alone takes the room it asks for and the pages the rest: no
// empty strip opens between the pane and the pages.
TEST_F(ReportViewerTest, AShownPaneLeavesNoGapBesideThePages)
{
    struct Case
    {
        const char *name;
        // The modifier used with F9: none shows the thumbnails, Shift shows the outline.
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = { { "thumbnails", Qt::NoModifier }, { "outline", Qt::ShiftModifier } };
    // Each case opens its own preview, so only one pane is shown at a time.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int gap = -1;
        open([&](ReportPreviewForm &form) {
            QTest::keyClick(&form, Qt::Key_F9, c.modifiers);
            // Lets the layout settle before widget positions are measured.
            QApplication::processEvents();
            QWidget *pane = c.modifiers == Qt::NoModifier
                ? static_cast<QWidget *>(form.Thumbnails())
                : form.Outline();
            ASSERT_TRUE(pane->isVisible());
            // Both edges are mapped into form coordinates, so it does not matter that the widgets
            // have different parents.
            const int paneRight = pane->mapTo(&form, QPoint(pane->width(), 0)).x();
            const int pagesLeft = form.PageView()->mapTo(&form, QPoint(0, 0)).x();
            gap = pagesLeft - paneRight;
        });
        // A negative gap would mean the pane overlaps the pages.
        EXPECT_GE(gap, 0);
        EXPECT_LE(gap, 10);
    }
}

TEST_F(ReportViewerTest, PanesTheSettingsLeaveOutAreNotOffered)
{
    // The settings are changed before the form is built, and the form is built directly without
    // opening a preview.
    report.PreviewFormSettings.Thumbnails = ReportPreviewSettings::paneOff;
    report.PreviewFormSettings.Outline = ReportPreviewSettings::paneOff;
    report.PreviewFormSettings.TextSearch = false;
    ReportPreviewForm form(report);
    // With text search off, Find and Find Next must be disabled along with the two pane actions.
    for (const char *name : { "actThumbnails", "actOutline", "actFind", "actFindNext" })
        EXPECT_FALSE(form.findChild<QAction *>(QLatin1String(name))->isEnabled()) << name;
}

TEST_F(ReportViewerTest, PagesArePaintedOnlyWhenInSightAndKeptAtOneZoom)
{
    int paintedAtOpen = 0;
    int paintedAfterRepaint = 0;
    int paintedAfterZoom = 0;
    open([&](ReportPreviewForm &form) {
        ReportPageView *view = form.PageView();
        // repaint paints at once instead of queueing, so the counter already includes this paint.
        view->viewport()->repaint();
        // PagesPainted is a running total, so the later readings are compared with this one.
        paintedAtOpen = view->PagesPainted();
        view->viewport()->repaint();
        paintedAfterRepaint = view->PagesPainted();
        // At a new zoom the cached page images no longer serve, so the pages in sight are rendered
        // again and the total rises.
        view->SetZoomPercentage(50);
        view->viewport()->repaint();
        paintedAfterZoom = view->PagesPainted();
    });
    EXPECT_GE(paintedAtOpen, 1);
    // At whole-page zoom only one or two of the six pages are in sight.
    EXPECT_LE(paintedAtOpen, 2) << "only what is in sight of six pages";
    EXPECT_EQ(paintedAfterRepaint, paintedAtOpen) << "a repaint takes the cached pages";
    EXPECT_GT(paintedAfterZoom, paintedAtOpen) << "a new zoom paints anew";
}

// The page the user went to stays current through zoom changes, fits and
// resizes, also where a smaller zoom shortens the column below it.
TEST_F(ReportViewerTest, ThePageGoneToStaysCurrentThroughZoomsFitsAndResizes)
{
    std::vector<std::pair<std::string, int>> seen;
    int afterNext = 0;
    std::vector<int> printedPages;
    QTemporaryDir dir;
    open([&](ReportPreviewForm &form) {
        auto *pageBox = form.findChild<QSpinBox *>(QStringLiteral("spnPage"));
        auto *zoomBox = form.findChild<QSpinBox *>(QStringLiteral("spnZoom"));
        auto note = [&](const char *step) {
            QApplication::processEvents();
            EXPECT_EQ(pageBox->value(), form.CurrentPage()) << step;
            seen.emplace_back(step, form.CurrentPage());
        };
        // Starts at page-width zoom. The search then moves to page 4 before the page box sends the
        // user to page 3.
        form.findChild<QAction *>(QStringLiteral("actPageWidth"))->trigger();
        form.Find(QStringLiteral("twice")); // page 4, then the user goes elsewhere
        pageBox->selectAll();
        // The page is typed and confirmed with Return, as a user would do it.
        QTest::keyClicks(pageBox, QStringLiteral("3"));
        QTest::keyClick(pageBox, Qt::Key_Return);
        note("page box");
        zoomBox->selectAll();
        QTest::keyClicks(zoomBox, QStringLiteral("25"));
        QTest::keyClick(zoomBox, Qt::Key_Return);
        EXPECT_EQ(form.ZoomPercentage(), 25);
        note("25 %");
        zoomBox->setValue(100);
        note("100 %");
        form.findChild<QAction *>(QStringLiteral("actWholePage"))->trigger();
        note("whole page");
        form.findChild<QAction *>(QStringLiteral("actPageWidth"))->trigger();
        note("page width");
        // Shrinking the window changes what is in sight, but page 3 must stay current.
        form.resize(form.width() - 200, form.height() - 300);
        note("resized");
        zoomBox->setValue(25);
        form.resize(form.width() + 200, form.height() + 300);
        note("25 % resized");

        // Prints the current page to a PDF in the temporary directory, passing the form's current
        // page.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("current.pdf")));
        printer.setPrintRange(QPrinter::CurrentPage);
        report.PrintToPrinter(printer, form.CurrentPage());
        // Each PDF page's text begins with the page description, and its second space-separated
        // word is read as the page number.
        for (int i = 1; i <= PdfText::pageCount(printer.outputFileName()); ++i)
            printedPages.push_back(
                PdfText::page(printer.outputFileName(), i).section(QLatin1Char(' '), 1, 1).toInt());

        // Next Page must then go to 4, which shows the preview still held 3 as its current page.
        form.findChild<QAction *>(QStringLiteral("actNextPage"))->trigger();
        afterNext = form.CurrentPage();
    });
    for (const auto &[step, page] : seen)
        EXPECT_EQ(page, 3) << step;
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(printedPages, std::vector<int>({ 3 })) << "Current Page prints the page gone to";
    EXPECT_EQ(afterNext, 4);
}

// As in document viewers, the first Escape closes an open find bar wherever
// the focus is; only the next one closes the preview.
TEST_F(ReportViewerTest, EscapeClosesAnOpenFindBarBeforeThePreview)
{
    // A case name and the object name of the widget given focus before the first Escape.
    struct Case
    {
        const char *name;
        const char *focus; // object name of the widget with the focus
    };
    const Case cases[] = { { "page view", "pvwPages" }, { "page box", "spnPage" },
        { "zoom box", "spnZoom" }, { "find text", "edtFind" } };
    // Each case opens a fresh preview, since the second Escape closes it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool barClosed = false;
        bool previewStayed = false;
        bool previewClosed = false;
        open([&](ReportPreviewForm &form) {
            QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
            ASSERT_TRUE(form.FindBar()->isVisible());
            auto *target = form.findChild<QWidget *>(QLatin1String(c.focus));
            ASSERT_NE(target, nullptr);
            target->setFocus();
            // The first Escape goes to whichever widget has the focus.
            QTest::keyClick(target, Qt::Key_Escape);
            QApplication::processEvents();
            barClosed = form.FindBar()->isHidden();
            previewStayed = form.isVisible();
            // The second Escape goes to whatever holds the focus once the bar is hidden, or to the
            // form if nothing does.
            QTest::keyClick(
                QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Escape);
            QApplication::processEvents();
            previewClosed = !form.isVisible();
        });
        EXPECT_TRUE(barClosed);
        EXPECT_TRUE(previewStayed);
        EXPECT_TRUE(previewClosed);
    }
}

// One page with a word near its bottom right corner.
const char *const WordInTheCorner = R"json({
  "name": "Corner",
  "page": { "margins": { "top": 10, "bottom": 10, "left": 10, "right": 10 } },
  "bands": [ { "name": "detail", "kind": "detail", "height": 250, "elements": [
    { "name": "word", "kind": "label", "caption": "2,078.33", "left": 170, "top": 230,
      "width": 25, "height": 6 } ] } ]
})json";

TEST(ReportViewerZoom, AZoomChangeKeepsTheCurrentMatchInSight)
{
    Report report;
    // One page and no pipeline: the label's caption is fixed text.
    ReportLayout::LoadFromData(report, WordInTheCorner, QStringLiteral("corner.json"));
    ReportPreview preview(report);
    std::vector<int> inSight;
    whenPreviewOpens([&](ReportPreviewForm &form) {
        // The single match becomes current, at index 0.
        form.Find(QStringLiteral("2,078.33"));
        ASSERT_EQ(form.Search().Current(), 0);
        ReportPageView *view = form.PageView();
        auto *zoomBox = form.findChild<QSpinBox *>(QStringLiteral("spnZoom"));
        // Largest zoom first, then smallest, then one in between. After each change the match box
        // must lie wholly in sight.
        for (const int percent : { 250, 25, 180 }) {
            zoomBox->setValue(percent);
            QApplication::processEvents();
            const ReportMatch match = form.Search().Matches()[0];
            // The match box is mapped from page millimetres to content pixels for the current
            // viewport width, which sets the horizontal centring.
            const QRectF box
                = view->Layout().MmToContent(match.Page, match.BoxMm, view->viewport()->width());
            // The visible part of the content, with the scroll positions as its top left and the
            // viewport as its size.
            const QRectF sight(
                QPointF(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()),
                QSizeF(view->viewport()->size()));
            if (sight.contains(box))
                inSight.push_back(percent);
        }
    });
    preview.Print();
    EXPECT_EQ(inSight, std::vector<int>({ 250, 25, 180 }));
}

// A number grouped with a narrow no-break space (French) or another space
// is found by the space the user types, and the other way round.
TEST(ReportTextSearchSpaces, ATypedSpaceMatchesAnySpaceOfTheText)
{
    // A single record whose amount is shown with a group separator and two decimals.
    const char *const layout = R"json({
      "name": "Amount",
      "page": { "margins": { "top": 10, "bottom": 10, "left": 10, "right": 10 } },
      "dataPipeline": "one",
      "pipelines": [ { "name": "one", "kind": "jit", "recordCount": 1,
                       "fields": [ { "name": "Amount", "type": "extended" } ] } ],
      "bands": [ { "name": "detail", "kind": "detail", "height": 20, "elements": [
        { "name": "amount", "kind": "dataText", "pipeline": "one", "field": "Amount",
          "displayFormat": "#,0.00", "left": 0, "top": 0, "width": 60, "height": 6 } ] } ]
    })json";
    struct Case
    {
        const char *name;
        QChar group; // the text's group separator
        // The text typed into the search.
        QString typed;
    };
    // Each typed text is a piece of 327 451,63 with some space where the number has its separator.
    // The last case types a no-break space against a narrow no-break space in the text.
    const Case cases[] = {
        { "French narrow no-break space", QChar(0x202F), QStringLiteral("327 451") },
        { "no-break space", QChar(0x00A0), QStringLiteral("327 451,6") },
        { "thin space", QChar(0x2009), QStringLiteral("7 451") },
        { "plain space", QChar(u' '), QStringLiteral("327 451,63") },
        { "typed no-break space", QChar(0x202F), QStringLiteral("327") + QChar(0x00A0) + "451" },
    };
    // The separators are process-wide, so they are saved here and restored after the loop.
    const NumberSeparators saved = CurrentNumberSeparators();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The group separator varies by case, while the decimal separator is always a comma.
        SetNumberSeparators({ QString(c.group), QStringLiteral(",") });
        Report report;
        ReportLayout::LoadFromData(report, layout, QStringLiteral("amount.json"));
        report.JITPipelineNamed(QStringLiteral("one"))->OnGetFieldValue
            = [](const QString &, QVariant &value) { value = 327451.63; };
        // Generates the pages without opening a preview, and the search runs on the generated
        // texts.
        report.Generate();
        // 327451.63 with #,0.00 becomes 327, the group separator, then 451,63.
        ASSERT_EQ(report.TextsOnPage(0).value(0), QStringLiteral("327") + c.group + "451,63");
        ReportTextSearch search;
        search.Find(report, c.typed);
        EXPECT_EQ(search.Matches().size(), 1u);
        // Two typed spaces must not match the single separator.
        search.Find(report, QStringLiteral("327  451"));
        EXPECT_TRUE(search.Matches().empty()) << "one space matches one space";
    }
    SetNumberSeparators(saved);
}

} // namespace
