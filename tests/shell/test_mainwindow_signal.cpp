/*
 * Checks that SIGTERM closes the program the way a user closing the main window does, with
 * something different open above it in each case. Each case builds a fresh window whose
 * termination handler closes it and sets a flag. The case's open() shows its window and arranges
 * for the signal. The loop then checks that no modal or pop-up is left, that all four settings
 * sections were written and that no error was reported, runs the case's own check, and destroys
 * the window and empties the settings before the next case.
 */
#include "test_mainwindow_support.h"

#include "calculator/ScheduleModel.h"
#include "calculator/TfmeMinimumPayment.h"
#include "platform/app/TerminationSignals.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/widgets/NumericEdit.h"
#include "shell/TfrmAbout.h"

#include "support/ModalWatchdog.h"
#include "support/RectText.h"
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>

namespace {

class MainWindowSignal : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Forget is also called in TearDown and before each case, so no termination state carries
        // from one case to the next.
        TerminationSignals::Install();
        TerminationSignals::Forget();
    }
    void TearDown() override
    {
        // frmAbout is cleared before the box it points to is destroyed.
        frmAbout = nullptr;
        about.reset();
        TerminationSignals::Forget();
        // Returns the application to attended mode for later tests.
        Application::setUnattended(false);
        MainWindowTest::TearDown();
    }

    // Sends SIGTERM to this process once `ready` holds, looked at every 20 ms.
    static void raiseWhen(std::function<bool()> ready)
    {
        // The timer has no parent and deletes itself after it fires. It is stopped before the
        // raise, so the signal is sent once. Because modal dialogs run nested event loops, it
        // keeps polling while one is open.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, ready] {
            if (!ready())
                return;
            timer->deleteLater();
            timer->stop();
            std::raise(SIGTERM);
        });
        timer->start(20);
    }

    static ReportPreviewForm *openPreview()
    {
        // Returns the active modal widget only when it is a visible preview form; otherwise null.
        auto *form = qobject_cast<ReportPreviewForm *>(QApplication::activeModalWidget());
        return form && form->isVisible() ? form : nullptr;
    }

    // Owns the about box; frmAbout points at it while a case uses it.
    std::unique_ptr<TfrmAbout> about;
};

// A signal closes the program as the user closes its main window, whatever
// is open: each window above it closes first as the user closes it (a
// preview stores where it was left), then the main window's close writes
// every section and closes the chapter frame down.
TEST_F(MainWindowSignal, ClosesWhatIsOpenThenTheMainWindowAsTheUserDoes)
{
    struct Case
    {
        const char *name;
        // Opens something and has the signal sent once it is up; returns when
        // what it opened has closed.
        std::function<void()> open;
        std::function<void()> check;
    };
    // Shared so that the open and check lambdas of the budget case read the same rectangle.
    const auto previewMoved = std::make_shared<QRect>();
    const Case cases[] = {
        { "a chapter playing",
            [this] {
                window->actChapter[1]->trigger();
                // A chapter needs no wait, so the signal is sent straight away.
                std::raise(SIGTERM);
            },
            [this] {
                ASSERT_FALSE(log.empty());
                // The chapter frame is closed down, and last, while the chapters page is still
                // current.
                EXPECT_EQ(log.back(), "closedown @tabChapters");
            } },
        { "the budget preview, moved by the user",
            [this, previewMoved] {
                // Waits for the preview to have pages, moves it 25 px to the right, and records
                // the moved rectangle as the place it must store.
                raiseWhen([previewMoved] {
                    ReportPreviewForm *form = openPreview();
                    if (!form || form->PageView()->PageCount() == 0)
                        return false;
                    form->SetLeft(form->Left() + 25);
                    *previewMoved = QRect(form->Left(), form->Top(), form->Width(), form->Height());
                    return true;
                });
                // Returns only after the preview has closed.
                window->act102070Budget->trigger();
            },
            [this, previewMoved] {
                const TfmMain &w = *window;
                // Both the window's fields and the [102070] section hold the moved place, with the
                // section's keys in the order Height, Width, Left, Top.
                EXPECT_EQ(
                    RectText(QRect(w.F102070Left, w.F102070Top, w.F102070Width, w.F102070Height)),
                    RectText(*previewMoved));
                EXPECT_TRUE(settingsText().contains(
                    QStringLiteral("[102070]\r\nHeight=%1\r\nWidth=%2\r\nLeft=%3\r\nTop=%4\r\n")
                        .arg(previewMoved->height())
                        .arg(previewMoved->width())
                        .arg(previewMoved->top())
                        .arg(previewMoved->left())
                        .toLatin1()))
                    << settingsText().toStdString();
            } },
        { "the print dialog over the calculator's preview",
            [this] {
                // The opener polls for the calculator's preview. Once it has pages, the opener
                // arms the signal for when the print dialog is the active modal, then opens that
                // dialog from the preview.
                window->actMinPmtCalc->trigger();
                auto *opener = new QTimer;
                QObject::connect(opener, &QTimer::timeout, opener, [opener] {
                    ReportPreviewForm *form = openPreview();
                    if (!form || form->PageView()->PageCount() == 0)
                        return;
                    opener->stop();
                    opener->deleteLater();
                    raiseWhen([] {
                        return qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
                    });
                    form->PrintFromDialog();
                });
                opener->start(20);
                // This click opens the calculator's preview.
                window->FResourceFrame->RzBitBtn1->click();
            },
            [this] { EXPECT_FALSE(window->FResourceFrame->ClientDataSet1->ControlsDisabled()); } },
        { "the about box",
            [this] {
                // The about box is made and published through frmAbout before About1 is triggered.
                about = std::make_unique<TfrmAbout>(window.get());
                frmAbout = about.get();
                raiseWhen([this] { return about->isVisible(); });
                window->About1->trigger();
            },
            [this] { EXPECT_FALSE(about->isVisible()); } },
        { "the calculator pop-up",
            [this] {
                window->actMinPmtCalc->trigger();
                NumericEdit *balance = window->FResourceFrame->edtBalance;
                const QString before = balance->text();
                // The signal is sent once the calculator pop-up is up.
                raiseWhen([balance] { return QApplication::activePopupWidget() != nullptr; });
                balance->ShowCalculator();
                EXPECT_EQ(balance->text(), before) << "closed without a value";
            },
            [] {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TerminationSignals::Forget();
        const ModalWatchdog watchdog;
        useFakeChapters();
        create();
        bool programClosed = false;
        // Declared for this case only. The handler closes the window, notes that the program
        // closed and returns true.
        const TerminationSignals termination([&] {
            window->close();
            programClosed = true;
            return true;
        });
        window->ShowMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

        // open() returns once what it opened has closed.
        c.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return programClosed; }));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Every case must have written all four sections, whatever was open.
        for (const char *section :
            { "[MainForm]", "[102070]", "[MinimumPaymentCalculator]", "[MainFormFlags]" })
            EXPECT_TRUE(settingsText().contains(section)) << section;
        c.check();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

        // frmAbout is cleared before the about box is destroyed, and the window before the data
        // module it was built on. writeSettings({}) empties the file so the next case starts
        // without stored sections.
        frmAbout = nullptr;
        about.reset();
        window.reset();
        dataModule.reset();
        log.clear();
        Application::setUnattended(false);
        writeSettings({});
    }
}

} // namespace
