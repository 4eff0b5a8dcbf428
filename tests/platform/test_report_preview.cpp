/*
 * Opens a report preview modally and checks, from inside its window, the order of its create,
 * print and close events, its ways of closing, its geometry, its zoom, new jobs on activation and
 * the reporting of failures. Every test goes through printWith. It hooks OnPreviewFormCreate to
 * wait for the form's first Rendered signal, run the test's checks from the event loop and close
 * the form, then returns what Print returned. The fixture loads a one-page layout and routes
 * Application error messages into a list; TearDown removes that routing.
 */
#include "platform/app/Application.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace {

const char *const OnePageLayout = R"json({
  "name": "Preview",
  "page": { "margins": { "top": 10, "bottom": 10, "left": 10, "right": 10 } },
  "bands": [ { "name": "detail", "kind": "detail", "height": 20, "elements": [
    { "name": "text", "kind": "label", "caption": "Preview me", "left": 0, "top": 0, "width": 50, "height": 6 } ] } ]
})json";

// Opens the preview modally and runs `whileOpen` once its first print job
// has ended; the preview is closed afterwards (and after ten seconds at the
// latest).
class ReportPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ReportLayout::LoadFromData(report, OnePageLayout, QStringLiteral("preview.json"));
        Application::setErrorSink(
            [this](const QString &, const QString &message) { errors << message; });
    }
    void TearDown() override { Application::setErrorSink({}); }

    bool printWith(const std::function<void(ReportPreviewForm &)> &whileOpen)
    {
        // Any handler a test has already set is captured and run first, so its own create-time
        // steps still happen.
        auto previousCreate = preview.OnPreviewFormCreate;
        preview.OnPreviewFormCreate = [&, previousCreate] {
            if (previousCreate)
                previousCreate();
            ReportPreviewForm *form = preview.PreviewForm();
            // The connection is kept in shared storage so the slot can disconnect itself. Only the
            // first Rendered runs whileOpen; later Rendered signals do nothing.
            auto first = std::make_shared<QMetaObject::Connection>();
            *first = QObject::connect(
                form, &ReportPreviewForm::Rendered, form, [form, whileOpen, first] {
                    QObject::disconnect(*first);
                    // A zero-delay timer runs whileOpen from the form's event loop after the
                    // signal has returned, not during the emission. The form is closed once
                    // whileOpen is done.
                    QTimer::singleShot(0, form, [form, whileOpen] {
                        whileOpen(*form);
                        form->close();
                    });
                });
            // If Rendered never arrives, the form closes after ten seconds so the modal Print
            // still returns. Both timers are parented to the form and go away with it.
            QTimer::singleShot(10000, form, [form] { form->close(); });
        };
        // Print returns only after the modal form has closed.
        return preview.Print();
    }

    Report report;
    ReportPreview preview { report };
    QStringList errors;
};

TEST_F(ReportPreviewTest, RaisesCreatePrintAndCloseInOrderAroundTheModalWindow)
{
    QStringList events;
    preview.OnPreviewFormCreate = [&] {
        ReportPreviewForm *form = preview.PreviewForm();
        ASSERT_NE(form, nullptr);
        // visible=0 here shows that the create event comes before the window is shown.
        events << QStringLiteral("create visible=%1").arg(form->isVisible());
    };
    report.OnBeforePrint = [&] {
        ASSERT_NE(preview.PreviewForm(), nullptr);
        events << QStringLiteral("print");
    };
    preview.OnPreviewFormClose = [&] {
        ASSERT_NE(preview.PreviewForm(), nullptr);
        events << QStringLiteral("close visible=%1").arg(preview.PreviewForm()->isVisible());
    };
    bool modal = false;
    int pages = 0;
    EXPECT_TRUE(printWith([&](ReportPreviewForm &form) {
        modal = form.isModal() && QApplication::activeModalWidget() == &form;
        pages = form.PageView()->PageCount();
    }));
    EXPECT_TRUE(modal);
    EXPECT_EQ(pages, 1);
    // The expected order is create before the window shows, print while it is open, and close
    // while it is still visible. Afterwards the preview holds no form.
    EXPECT_EQ(events, QStringList({ "create visible=0", "print", "close visible=1" }));
    EXPECT_EQ(preview.PreviewForm(), nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ReportPreviewTest, EveryWayOfClosingRaisesTheCloseEventOnce)
{
    const std::pair<const char *, std::function<void(ReportPreviewForm &)>> ways[] = {
        { "window close", [](ReportPreviewForm &form) { form.close(); } },
        { "escape key", [](ReportPreviewForm &form) { QTest::keyClick(&form, Qt::Key_Escape); } },
        { "close button",
            [](ReportPreviewForm &form) {
                form.findChild<QAction *>(QStringLiteral("actClose"))->trigger();
            } },
    };
    // The same preview opens once for each way of closing. closes is reset every time, so one way
    // raising the event twice would show as 2.
    for (const auto &[name, closeIt] : ways) {
        int closes = 0;
        bool stillOpen = true;
        preview.OnPreviewFormClose = [&] { ++closes; };
        printWith([&](ReportPreviewForm &form) {
            closeIt(form);
            stillOpen = form.isVisible();
        });
        EXPECT_FALSE(stillOpen) << name;
        EXPECT_EQ(closes, 1) << name;
    }
}

TEST_F(ReportPreviewTest, GeometryReadsBackAsSetAndTheTitleBarLosesMinimizeAndMaximize)
{
    // Geometry set during the job must read back unchanged once the form has rendered.
    report.OnBeforePrint = [&] {
        ReportPreviewForm *form = preview.PreviewForm();
        form->SetLeft(30);
        form->SetTop(40);
        form->SetWidth(914);
        form->SetHeight(800);
    };
    // The title-bar buttons are removed at creation, and the close button must remain.
    preview.OnPreviewFormCreate = [&] {
        preview.PreviewForm()->RemoveMinimizeButton();
        preview.PreviewForm()->RemoveMaximizeButton();
    };
    QRect seen;
    Qt::WindowFlags flags;
    printWith([&](ReportPreviewForm &form) {
        seen = QRect(form.Left(), form.Top(), form.Width(), form.Height());
        flags = form.windowFlags();
    });
    EXPECT_EQ(seen, QRect(30, 40, 914, 800));
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

TEST_F(ReportPreviewTest, HundredPercentShowsThePageAtItsTrueSizeAndZoomIsKeptInRange)
{
    int pageWidthOnScreen = 0;
    int expectedWidth = 0;
    int clamped = 0;
    int pageWidthPercentSmall = 0;
    int pageWidthPercentLarge = 0;
    // The settings are changed and applied during creation, so the form opens at 100 percent.
    preview.OnPreviewFormCreate = [&] {
        report.PreviewFormSettings.ZoomPercentage = 100;
        report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsPercentage;
        preview.PreviewForm()->ApplySettings();
    };
    printWith([&](ReportPreviewForm &form) {
        // At 100 % the sheet's 8.5 inches take 8.5 inches of screen pixels.
        pageWidthOnScreen = form.PageView()->Layout().PageSize().width();
        // At 96 logical dpi this is 816 pixels; the conversion to int drops any fraction.
        expectedWidth = int(8.5 * form.PageView()->logicalDpiX());
        EXPECT_EQ(form.ZoomPercentage(), 100);

        // 300 is beyond the allowed range. The form keeps 250 and writes it back into the report's
        // settings, as the check after the job shows.
        report.PreviewFormSettings.ZoomPercentage = 300;
        form.ApplySettings();
        clamped = form.ZoomPercentage();

        report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsPageWidth;
        // In page-width mode the percentage follows the window's width, so 1000 pixels must give
        // more than 500.
        form.resize(500, 600);
        form.ApplySettings();
        pageWidthPercentSmall = form.ZoomPercentage();
        form.resize(1000, 600);
        form.ApplySettings();
        pageWidthPercentLarge = form.ZoomPercentage();
    });
    EXPECT_EQ(pageWidthOnScreen, expectedWidth);
    EXPECT_EQ(clamped, 250);
    EXPECT_EQ(report.PreviewFormSettings.ZoomPercentage, 250);
    EXPECT_GT(pageWidthPercentLarge, pageWidthPercentSmall);
}

TEST_F(ReportPreviewTest, ActivationFromAnotherWindowOfTheProgramRunsANewJob)
{
    int jobs = 0;
    report.OnBeforePrint = [&] { ++jobs; };
    int jobsAfterReturn = 0;
    printWith([&](ReportPreviewForm &form) {
        // Activating another window and then the preview again must start a second job while the
        // form stays open. jobs already reads 2 before whileOpen returns.
        QWidget other;
        other.setWindowTitle(QStringLiteral("other"));
        other.show();
        other.activateWindow();
        other.windowHandle()->requestActivate();
        QCoreApplication::processEvents();
        form.activateWindow();
        form.windowHandle()->requestActivate();
        QCoreApplication::processEvents();
        jobsAfterReturn = jobs;
    });
    EXPECT_EQ(jobsAfterReturn, 2);
}

TEST_F(ReportPreviewTest, AFailingJobIsReportedOnceAndTheErrorBoxClosingRunsNoNewJob)
{
    int jobs = 0;
    // Every job throws, so no job can produce pages.
    report.OnBeforePrint = [&] {
        ++jobs;
        throw std::runtime_error("no printer today");
    };
    // The error box is another window of the program: shown while the job
    // fails, closed afterwards, which activates the preview again.
    QWidget errorBox;
    // The sink records the message, then shows a plain widget as the error box and activates it,
    // taking focus from the preview while the job fails.
    Application::setErrorSink([&](const QString &, const QString &message) {
        errors << message;
        errorBox.show();
        errorBox.windowHandle()->requestActivate();
        QCoreApplication::processEvents();
    });
    int pages = -1;
    // Hiding the box and reactivating the preview is the activation that must not start a new job.
    // jobs stays 1 and exactly one error is reported. The failed job leaves no pages, Print
    // returns false, and LastError keeps the message.
    const bool ok = printWith([&](ReportPreviewForm &form) {
        pages = form.PageView()->PageCount();
        errorBox.hide();
        form.windowHandle()->requestActivate();
        QCoreApplication::processEvents();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(jobs, 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("no printer today")));
    EXPECT_TRUE(preview.LastError().contains(QStringLiteral("no printer today")));
}

} // namespace
