#include "test_mainwindow_support.h"

#include "calculator/TfmeMinimumPayment.h"
#include "platform/report/ReportPreviewForm.h"

#include "support/PreviewCloser.h"
#include "support/RectText.h"
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

using PreviewPlace = MainWindowTest;

// Both previews, stored with a negative width and height (as an old or
// hand-edited file may hold them), open at their minimum size. A close keeps
// the stored numbers until the user moves or resizes the preview; then it
// stores where the user left it.
TEST_F(PreviewPlace, StoredNegativeSizesStayUntilTheUserMovesOrResizesThePreview)
{
    struct Preview
    {
        const char *name;
        QByteArray settings;
        QByteArray storedLines; // as the close writes them back, untouched
        void (*open)(TfmMain &);
        QRect (*kept)(TfmMain &); // left, top, width, height of the outer frame
    };
    const Preview previews[] = {
        { "budget sheet", "[102070]\r\nHeight=-200\r\nWidth=-300\r\nLeft=40\r\nTop=60\r\n\r\n",
            "[102070]\r\nHeight=-200\r\nWidth=-300\r\nLeft=40\r\nTop=60\r\n",
            [](TfmMain &w) { w.act102070Budget->trigger(); },
            [](TfmMain &w) {
                return QRect(w.F102070Left, w.F102070Top, w.F102070Width, w.F102070Height);
            } },
        { "calculator report",
            "[MinimumPaymentCalculator]\r\nlblPPHeight.Tag=-200\r\nlblPPLeft.Tag=60\r\n"
            "lblPPTop.Tag=40\r\nlblPPWidth.Tag=-300\r\n\r\n",
            "lblPPHeight.Tag=-200\r\nlblPPLeft.Tag=60\r\nlblPPTop.Tag=40\r\nlblPPWidth.Tag=-"
            "300\r\n",
            [](TfmMain &w) {
                w.actMinPmtCalc->trigger();
                w.FResourceFrame->RzBitBtn1->click();
            },
            [](TfmMain &w) {
                const TfmeMinimumPayment &f = *w.FResourceFrame;
                return QRect(f.PrintPreviewLeft, f.PrintPreviewTop, f.PrintPreviewWidth,
                    f.PrintPreviewHeight);
            } },
    };
    struct UserChange
    {
        const char *name;
        void (*change)(ReportPreviewForm &);
    };
    const UserChange changes[] = {
        { "left alone", nullptr },
        { "moved", [](ReportPreviewForm &form) { form.SetLeft(form.Left() + 30); } },
        { "resized", [](ReportPreviewForm &form) { form.SetHeight(form.Height() + 40); } },
    };
    for (const Preview &p : previews) {
        for (const UserChange &c : changes) {
            SCOPED_TRACE(std::string(p.name) + ", " + c.name);
            writeSettings(p.settings);
            create();
            QRect opened;
            QSize minimum;
            QRect left;
            whenPreviewOpens([&](ReportPreviewForm &form) {
                // Placed again once the frame is known.
                EXPECT_TRUE(QTest::qWaitFor([&] {
                    minimum = form.minimumSize().grownBy(form.windowHandle()->frameMargins());
                    return !form.windowHandle()->frameMargins().isNull()
                        && form.frameGeometry().size() == minimum;
                })) << RectText(form.frameGeometry());
                opened = QRect(form.Left(), form.Top(), form.Width(), form.Height());
                if (c.change)
                    c.change(form);
                left = QRect(form.Left(), form.Top(), form.Width(), form.Height());
            });
            p.open(*window);
            EXPECT_EQ(opened.size(), minimum) << "opens at its minimum size";

            if (!c.change) {
                EXPECT_TRUE(settingsText().contains(p.storedLines)) << settingsText().toStdString();
            } else {
                EXPECT_NE(left, opened);
                EXPECT_EQ(RectText(p.kept(*window)), RectText(left));
            }
            // The main window's close writes the same again.
            window->close();
            EXPECT_EQ(
                RectText(p.kept(*window)), RectText(c.change ? left : QRect(60, 40, -300, -200)));
            EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
            window.reset();
            dataModule.reset();
        }
    }
}

} // namespace
