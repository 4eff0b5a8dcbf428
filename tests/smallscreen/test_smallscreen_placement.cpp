// Windows whose stored place is larger than a 1024 x 768 screen, the smallest
// the program is made for: the program runs on an offscreen screen of that
// size (offscreen-1024x768.json, named in the test's environment).
#include "shell/test_mainwindow_support.h"

#include "calculator/TfmeMinimumPayment.h"
#include "platform/report/ReportPreviewForm.h"

#include "support/PreviewCloser.h"
#include "support/RectText.h"
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

const QRect Screen(0, 0, 1024, 768);

class SmallScreen : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_EQ(RectText(QGuiApplication::primaryScreen()->availableGeometry()), RectText(Screen))
            << "runs on the 1024 x 768 offscreen screen its ctest entry sets up";
    }
};

// A main window stored at 300,150 and 1100 x 750 (as root may leave it on a
// large screen for every user) opens wholly on the screen, at least as large
// as its minimum; the settings keep the stored numbers until the user moves
// or resizes it.
TEST_F(SmallScreen, AMainWindowLargerThanTheScreenIsFittedAndItsStoredPlaceKept)
{
    const QByteArray stored = "Left=300\r\nTop=150\r\nRight=1400\r\nBottom=900\r\n";
    struct Case
    {
        const char *name;
        QMargins resizeByUser; // taken off the client rectangle; none: left as it opened
    };
    const Case cases[] = {
        { "left where it opened", {} },
        { "resized by the user", { 10, 20, 30, 40 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings("[MainForm]\r\nMaximized=0\r\n" + stored + "Saved=1\r\n\r\n");
        create();
        window->ShowMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !window->windowHandle()->frameMargins().isNull()
                && Screen.contains(window->frameGeometry());
        })) << "frame at "
            << RectText(window->frameGeometry());
        EXPECT_GE(window->width(), window->minimumWidth());
        EXPECT_GE(window->height(), window->minimumHeight());

        const QRect left = window->geometry() - c.resizeByUser;
        if (!c.resizeByUser.isNull())
            window->setGeometry(left);
        window->mnuClose->trigger();
        const QByteArray expected = c.resizeByUser.isNull()
            ? stored
            : QStringLiteral("Left=%1\r\nTop=%2\r\nRight=%3\r\nBottom=%4\r\n")
                  .arg(left.left())
                  .arg(left.top())
                  .arg(left.left() + left.width())
                  .arg(left.top() + left.height())
                  .toLatin1();
        EXPECT_TRUE(settingsText().contains("[MainForm]\r\nMaximized=0\r\n" + expected))
            << settingsText().toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        window.reset();
        dataModule.reset();
    }
}

// Both previews, stored larger than the screen (or smaller than they can
// be), open wholly on it and at least as large as their minimum; closed where
// they were put, they keep the stored numbers.
TEST_F(SmallScreen, PreviewsAreFittedToTheScreenAndTheirStoredPlaceKept)
{
    struct Case
    {
        const char *name;
        QByteArray settings;
        void (*open)(TfmMain &);
    };
    const Case cases[] = {
        { "budget sheet", "[102070]\r\nHeight=900\r\nWidth=1100\r\nLeft=150\r\nTop=300\r\n\r\n",
            [](TfmMain &w) { w.act102070Budget->trigger(); } },
        { "budget sheet stored below its minimum",
            "[102070]\r\nHeight=60\r\nWidth=50\r\nLeft=150\r\nTop=300\r\n\r\n",
            [](TfmMain &w) { w.act102070Budget->trigger(); } },
        { "calculator report",
            "[MinimumPaymentCalculator]\r\nlblPPHeight.Tag=900\r\nlblPPLeft.Tag=300\r\n"
            "lblPPTop.Tag=150\r\nlblPPWidth.Tag=1100\r\n\r\n",
            [](TfmMain &w) {
                w.actMinPmtCalc->trigger();
                w.FResourceFrame->RzBitBtn1->click();
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        create();
        QRect opened;
        QSize minimum;
        whenPreviewOpens([&](ReportPreviewForm &form) {
            // Placed again once the frame is known.
            const bool fitted = QTest::qWaitFor([&] {
                return !form.windowHandle()->frameMargins().isNull()
                    && Screen.contains(form.frameGeometry());
            });
            EXPECT_TRUE(fitted) << RectText(form.frameGeometry());
            opened = QRect(form.Left(), form.Top(), form.Width(), form.Height());
            minimum = form.minimumSize().grownBy(form.windowHandle()->frameMargins());
        });
        c.open(*window);
        EXPECT_TRUE(Screen.contains(opened)) << RectText(opened);
        EXPECT_GE(opened.width(), minimum.width());
        EXPECT_GE(opened.height(), minimum.height());
        window->close();
        EXPECT_TRUE(settingsText().contains(c.settings.trimmed())) << settingsText().toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        window.reset();
        dataModule.reset();
    }
}

} // namespace
