#include "platform/app/Application.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreviewForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

namespace {

TEST(PreviewZoomArithmetic, PercentagesMapToTheViewScaleAtPinnedResolutions)
{
    struct Case
    {
        int percent;
        double screenDpi;
        double printerDpi;
        double scale;
    };
    const Case cases[] = {
        { 100, 96, 1200, 0.08 }, { 100, 120, 600, 0.2 }, { 250, 96, 1200, 0.2 },
        { 25, 96, 300, 0.08 }, { 400, 96, 1200, 0.2 }, // kept at 250
        { 10, 96, 1200, 0.02 }, // kept at 25
    };
    for (const Case &c : cases) {
        const double scale = PreviewZoom::FactorForPercentage(c.percent, c.screenDpi, c.printerDpi);
        EXPECT_NEAR(scale, c.scale, 1e-12)
            << c.percent << " " << c.screenDpi << " " << c.printerDpi;
        EXPECT_EQ(PreviewZoom::PercentageForFactor(scale, c.screenDpi, c.printerDpi),
            PreviewZoom::ClampPercentage(c.percent));
    }
}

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
        auto previousCreate = report.OnPreviewFormCreate;
        report.OnPreviewFormCreate = [&, previousCreate] {
            if (previousCreate)
                previousCreate();
            ReportPreviewForm *form = report.PreviewForm();
            auto first = std::make_shared<QMetaObject::Connection>();
            *first = QObject::connect(
                form, &ReportPreviewForm::Rendered, form, [form, whileOpen, first] {
                    QObject::disconnect(*first);
                    QTimer::singleShot(0, form, [form, whileOpen] {
                        whileOpen(*form);
                        form->close();
                    });
                });
            QTimer::singleShot(10000, form, [form] { form->close(); });
        };
        return report.Print();
    }

    Report report;
    QStringList errors;
};

TEST_F(ReportPreviewTest, RaisesCreatePrintAndCloseInOrderAroundTheModalWindow)
{
    QStringList events;
    report.OnPreviewFormCreate = [&] {
        ReportPreviewForm *form = report.PreviewForm();
        ASSERT_NE(form, nullptr);
        events << QStringLiteral("create visible=%1").arg(form->isVisible());
    };
    report.OnBeforePrint = [&] {
        ASSERT_NE(report.PreviewForm(), nullptr);
        events << QStringLiteral("print");
    };
    report.OnPreviewFormClose = [&] {
        ASSERT_NE(report.PreviewForm(), nullptr);
        events << QStringLiteral("close visible=%1").arg(report.PreviewForm()->isVisible());
    };
    bool modal = false;
    int pages = 0;
    EXPECT_TRUE(printWith([&](ReportPreviewForm &form) {
        modal = form.isModal() && QApplication::activeModalWidget() == &form;
        pages = form.Viewer()->pageCount();
    }));
    EXPECT_TRUE(modal);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(events, QStringList({ "create visible=0", "print", "close visible=1" }));
    EXPECT_EQ(report.PreviewForm(), nullptr);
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
    for (const auto &[name, closeIt] : ways) {
        int closes = 0;
        bool stillOpen = true;
        report.OnPreviewFormClose = [&] { ++closes; };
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
    report.OnBeforePrint = [&] {
        ReportPreviewForm *form = report.PreviewForm();
        form->SetLeft(30);
        form->SetTop(40);
        form->SetWidth(914);
        form->SetHeight(800);
    };
    report.OnPreviewFormCreate = [&] {
        report.PreviewForm()->RemoveMinimizeButton();
        report.PreviewForm()->RemoveMaximizeButton();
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
    double pageWidthOnScreen = 0;
    double expectedWidth = 0;
    int clamped = 0;
    int pageWidthPercentSmall = 0;
    int pageWidthPercentLarge = 0;
    report.OnPreviewFormCreate = [&] {
        report.PreviewFormSettings.ZoomPercentage = 100;
        report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsPercentage;
        report.PreviewForm()->ApplySettings();
    };
    printWith([&](ReportPreviewForm &form) {
        // The scene holds the pages in printer dots; at 100 % the view turns
        // the sheet's 8.5 inches into 8.5 inches of screen pixels.
        const auto *view = form.Viewer()->findChild<QGraphicsView *>();
        ASSERT_NE(view, nullptr);
        QPrinter printer(QPrinter::HighResolution);
        pageWidthOnScreen = view->transform().m11() * 8.5 * printer.resolution();
        expectedWidth = 8.5 * form.Viewer()->logicalDpiX();
        EXPECT_EQ(form.ZoomPercentage(), 100);

        report.PreviewFormSettings.ZoomPercentage = 300;
        form.ApplySettings();
        clamped = form.ZoomPercentage();

        report.PreviewFormSettings.Zoom = ReportPreviewSettings::zsPageWidth;
        form.resize(500, 600);
        form.ApplySettings();
        pageWidthPercentSmall = form.ZoomPercentage();
        form.resize(1000, 600);
        form.ApplySettings();
        pageWidthPercentLarge = form.ZoomPercentage();
    });
    EXPECT_NEAR(pageWidthOnScreen, expectedWidth, 1.0);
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
    report.OnBeforePrint = [&] {
        ++jobs;
        throw std::runtime_error("no printer today");
    };
    // The error box is another window of the program: shown while the job
    // fails, closed afterwards, which activates the preview again.
    QWidget errorBox;
    Application::setErrorSink([&](const QString &, const QString &message) {
        errors << message;
        errorBox.show();
        errorBox.windowHandle()->requestActivate();
        QCoreApplication::processEvents();
    });
    int pages = -1;
    const bool ok = printWith([&](ReportPreviewForm &form) {
        pages = form.Viewer()->pageCount();
        errorBox.hide();
        form.windowHandle()->requestActivate();
        QCoreApplication::processEvents();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(pages, 0);
    EXPECT_EQ(jobs, 1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("no printer today")));
    EXPECT_TRUE(report.LastError().contains(QStringLiteral("no printer today")));
}

} // namespace
