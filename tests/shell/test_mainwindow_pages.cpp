/*
 * Drives the main window's work area through its actions, with the chapter frame replaced by the
 * recording fake, and reads back three things: the fake's log, the settings write count and the
 * chapter-title pane. The fixture also records the write count at each change of page, which shows
 * whether a save lands before or after the switch. Two parameterised suites cover reaching the
 * splash page from each starting page and the web commands started from a playing chapter. Other
 * tests cover the splash picture's scaling, browser failures, the chapter buttons and menu, and
 * one run with the real chapter frame and no content.
 */
#include "chapters/TfmeChapters.h"
#include "platform/media/VideoPlayer.h"
#include "support/CaseName.h"
#include "support/FakeLauncher.h"
#include "support/PreviewCloser.h"
#include "test_mainwindow_support.h"

#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QToolButton>
#include <array>

namespace {

using Log = std::vector<std::string>;

// The work-area rules: which page each command leaves active, what is stopped
// or saved on the way out, and what the chapter-title pane shows last.
class MainWindowPages : public MainWindowTest
{
protected:
    // The order matters: the fake factory must be in place before create() so any frame the window
    // makes is the fake. The page-change hook is connected after ShowMainWindow, so changes made
    // while showing the window are not recorded.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        useFakeChapters();
        create();
        window->ShowMainWindow();
        // Writes counted at each change of page, to see a save land before it.
        QObject::connect(window->pgcWorkSpace, &QStackedWidget::currentChanged,
            [this] { writesAtChange.push_back(writes()); });
    }

    // Fires the action as a menu or button choice would.
    void choose(QAction *action) { action->trigger(); }

    // One entry per currentChanged of the work area, holding the settings write count at that
    // moment.
    std::vector<int> writesAtChange;
};

TEST_F(MainWindowPages, TheCalculatorSectionIsSavedExactlyWhenItsPageIsLeft)
{
    const int start = writes();
    // The first choice moves from the splash page to the calculator and records `start` in
    // writesAtChange; the second must be a no-op.
    choose(window->actMinPmtCalc);
    choose(window->actMinPmtCalc);
    EXPECT_EQ(page(), "tabCalculators");
    EXPECT_EQ(pane(), "Minimum Payment Calculator");
    EXPECT_EQ(writes(), start) << "choosing the calculator again stops and saves nothing";

    // actChapter is zero-based, so index 2 is chapter 3.
    choose(window->actChapter[2]);
    EXPECT_EQ(writes(), start + 12);
    // The first entry comes from the move to the calculator page. The second equals start + 12, so
    // all twelve writes of the calculator section happened before the chapters page became
    // current.
    EXPECT_EQ(writesAtChange, (std::vector<int> { start, start + 12 }))
        << "the save comes before the chapter page shows";
    EXPECT_TRUE(settingsText().contains("[MinimumPaymentCalculator]"));

    // A repeated chapter choice is not filtered out: it plays again (two "play 5" entries in the
    // log below) but saves nothing.
    choose(window->actChapter[4]);
    choose(window->actChapter[4]);
    EXPECT_EQ(writes(), start + 12);
    EXPECT_EQ(pane(), "Chapter 5");

    choose(window->actMinPmtCalc);
    // The frame is initialised once, while the calculator page is still current. Leaving the
    // chapters page clears the display and stops the player before the page switches.
    EXPECT_EQ(log,
        (Log { "init loop=on @tabCalculators", "play 3 @tabChapters", "play 5 @tabChapters",
            "play 5 @tabChapters", "clear @tabChapters", "stop @tabChapters" }));
    EXPECT_EQ(pane(), "Minimum Payment Calculator");
    EXPECT_EQ(writes(), start + 12);
    EXPECT_EQ(framesMade, 1);
}

TEST_F(MainWindowPages, TheSplashPictureArrivesAndFitsItsPageKeepingItsShape)
{
    auto *picture = window->findChild<QLabel *>(QStringLiteral("imgSplashScreen"));
    ASSERT_NE(picture, nullptr);
    // The picture loads asynchronously, so this waits up to 10 s for a pixmap.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->pixmap().isNull(); }, 10000));
    const QSize room = picture->contentsRect().size();
    const QSize shown = picture->pixmap().size();
    // Fitting keeps the shape: one side fills the contents rect, the other fits inside it, and the
    // ratio stays 1196:897 within 0.01.
    EXPECT_TRUE(shown.width() == room.width() || shown.height() == room.height())
        << shown.width() << "x" << shown.height() << " in " << room.width() << "x" << room.height();
    EXPECT_LE(shown.width(), room.width());
    EXPECT_LE(shown.height(), room.height());
    EXPECT_NEAR(double(shown.width()) / shown.height(), 1196.0 / 897.0, 0.01);

    // A new size of the page scales it again.
    window->resize(window->width() + 200, window->height() + 100);
    // Lets the resize reach the label before the pixmap is checked again.
    QCoreApplication::processEvents();
    EXPECT_NE(picture->pixmap().size(), shown);
}

TEST_F(MainWindowPages, LeavingTheChapterPageEmptiesThePane)
{
    choose(window->actChapter[0]);
    ASSERT_EQ(pane(), "Chapter 1");
    // Switching pages directly, without any command, also empties the pane and stops the player.
    window->SetActivePage(window->tabCalculators);
    EXPECT_EQ(pane(), "");
    EXPECT_EQ(log.back(), "stop @tabChapters");
}

struct SplashCase
{
    const char *name;
    QAction *TfmMain::*command; // nullptr: start on the splash page
    // One-based chapter chosen after `command`; 0 chooses none.
    int chapter;
    // Expected count of settings writes made by SetSplashScreen itself.
    int savedWrites;
    // Expected log from SetSplashScreen alone, since the log is cleared just before it.
    Log log;
};

class MainWindowSplash : public MainWindowPages, public ::testing::WithParamInterface<SplashCase>
{
};

TEST_P(MainWindowSplash, ShowsTheSplashPageAndTheAppName)
{
    const SplashCase &c = GetParam();
    if (c.command)
        choose((*window).*c.command);
    if (c.chapter)
        choose(window->actChapter[c.chapter - 1]);
    // Writes and log are reset here so only SetSplashScreen's effects are compared.
    const int before = writes();
    log.clear();

    window->SetSplashScreen();

    EXPECT_EQ(page(), "tabSplashScreen");
    EXPECT_EQ(pane(), "Penwick");
    EXPECT_EQ(writes() - before, c.savedWrites);
    EXPECT_EQ(log, c.log);
}

// From the splash page nothing happens; from a chapter the player is stopped; from the calculator
// its section is saved (12 writes) and no frame is touched, since none was made.
INSTANTIATE_TEST_SUITE_P(FromEachPage, MainWindowSplash,
    ::testing::Values(SplashCase { "Splash", nullptr, 0, 0, {} },
        SplashCase { "Chapters", nullptr, 2, 0, { "stop @tabChapters" } },
        SplashCase { "Calculator", &TfmMain::actMinPmtCalc, 0, 12, {} }),
    CaseName());

struct WebCase
{
    const char *name;
    QAction *TfmMain::*command;
    const char *address;
    const char *page;
    const char *pane;
    Log log;
};

class MainWindowWebPages : public MainWindowPages, public ::testing::WithParamInterface<WebCase>
{
};

// Starts from a playing chapter, where the difference between the commands shows.
TEST_P(MainWindowWebPages, OpensItsAddressAndKeepsOrLeavesThePage)
{
    const WebCase &c = GetParam();
    // Chapter 4 is playing before the command, so a stop, or its absence, shows in the log.
    choose(window->actChapter[3]);
    log.clear();

    choose((*window).*c.command);

    // The fixture's default handler records each address and reports success, so exactly one
    // opened address is expected.
    EXPECT_EQ(urls, QStringList { c.address });
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(pane(), c.pane);
    EXPECT_EQ(log, c.log);
}

// About Us opens its address but leaves the chapter playing on its page. The other two commands
// stop the player and show the splash page.
INSTANTIATE_TEST_SUITE_P(Commands, MainWindowWebPages,
    ::testing::Values(
        WebCase { "AboutUs", &TfmMain::AboutUs1, "http://www.penwick.example/about-us.asp?pnk",
            "tabChapters", "Chapter 4", {} },
        WebCase { "CreditScore", &TfmMain::actFreeCreditScoreCalculator,
            "http://www.penwick.example/credit-score-calculator.asp", "tabSplashScreen", "Penwick",
            { "stop @tabChapters" } },
        WebCase { "DebtSoftware", &TfmMain::actDebtReductionSoftware,
            "http://www.penwick.example/marrowby-standard.asp", "tabSplashScreen", "Penwick",
            { "stop @tabChapters" } }),
    CaseName());

// With no browser to take an address, each command shows one message that
// names its address for the user to copy; the work area changes as always.
TEST_F(MainWindowPages, AFailingBrowserShowsTheAddressOnceAndTheNextCommandWorks)
{
    // Records the address but reports failure, as when no browser opens it.
    UrlOpener::SetHandler([this](const QUrl &url) {
        urls << url.toString();
        return false;
    });
    choose(window->AboutUs1);
    choose(window->actFreeCreditScoreCalculator);
    EXPECT_EQ(urls.size(), 2);
    ASSERT_EQ(errors.size(), 2);
    // Each message ends with a blank line followed by the exact address.
    EXPECT_TRUE(errors[0].endsWith("\n\nhttp://www.penwick.example/about-us.asp?pnk"))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[1].endsWith("\n\nhttp://www.penwick.example/credit-score-calculator.asp"))
        << errors[1].toStdString();
    // The failed open does not stop the credit-score command from changing the page.
    EXPECT_EQ(page(), "tabSplashScreen");
}

// The desktop's launcher starts but finds no browser it can use (status 3):
// each command shows the address once, as when no launcher starts at all.
TEST_F(MainWindowPages, ALauncherThatFailsShowsTheAddressOncePerCommand)
{
    // With no handler set, opening goes to the fake launcher, which reports status 3.
    UrlOpener::SetHandler(nullptr);
    const FakeLauncher launcher(3);
    launcher.Release();
    choose(window->AboutUs1);
    // The message arrives later through the event loop, so each command waits for its own message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 1; }));
    choose(window->AboutUs1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.size() == 2; }));
    QTest::qWait(100); // room for a further message, which must not come
    const QString address = QStringLiteral("http://www.penwick.example/about-us.asp?pnk");
    // The launcher received the address once per command.
    EXPECT_EQ(launcher.Calls(), (QStringList { address, address }));
    ASSERT_EQ(errors.size(), 2);
    for (const QString &error : errors)
        EXPECT_TRUE(error.endsWith("\n\n" + address)) << error.toStdString();
}

TEST_F(MainWindowPages, TheBudgetCommandStopsThePlayerAndShowsTheSplashPage)
{
    choose(window->actChapter[0]);
    log.clear();
    // Armed before the command because the preview opens during choose().
    whenPreviewOpens();
    choose(window->act102070Budget);
    EXPECT_EQ(page(), "tabSplashScreen");
    EXPECT_EQ(pane(), "Penwick");
    EXPECT_EQ(log, Log { "stop @tabChapters" });
}

TEST_F(MainWindowPages, ContinuousPlayBeforeAnyChapterMakesTheFrameWithoutShowingIt)
{
    choose(window->mnuLoopChapter);
    // Continuous play starts checked, so the first click turns it off.
    EXPECT_FALSE(window->mnuLoopChapter->isChecked());
    choose(window->mnuLoopChapter);
    EXPECT_TRUE(window->mnuLoopChapter->isChecked());
    EXPECT_EQ(page(), "tabSplashScreen");
    EXPECT_EQ(framesMade, 1);
    // One frame is made by the first click. Its Init sees loop=on, then each click's new state
    // follows, and the page stays on splash throughout.
    EXPECT_EQ(log,
        (Log { "init loop=on @tabSplashScreen", "loop=off @tabSplashScreen",
            "loop=on @tabSplashScreen" }))
        << "the new frame reads the state from before the click";
}

TEST_F(MainWindowPages, TheCalculatorBeforeAnyChapterMakesNoChapterFrame)
{
    choose(window->actMinPmtCalc);
    // The calculator alone never asks for a chapter frame.
    EXPECT_EQ(framesMade, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(MainWindowPages, ToolButtonsShowDigitsWithTheFullTitleAsHint)
{
    for (int i = 0; i < 8; ++i) {
        QToolButton *button = window->btnChapter[i];
        // Buttons carry only the digit; the full chapter title goes to the tooltip.
        EXPECT_EQ(button->text(), QString::number(i + 1));
        EXPECT_EQ(button->toolTip(), window->actChapter[i]->text());
        button->click();
        EXPECT_EQ(log.back(), "play " + std::to_string(i + 1) + " @tabChapters");
    }
    // Titles use the number, a full stop and two spaces.
    EXPECT_EQ(window->actChapter[2]->text(), "3.  Minimum Payments vs Constant Payments");
}

TEST_F(MainWindowPages, EachChapterHandlerShowsItsOwnChapter)
{
    // The handlers are called directly rather than through the actions, to check each one is wired
    // to its own chapter number.
    const std::array<void (TfmMain::*)(), 8> handlers { &TfmMain::actChapter1Execute,
        &TfmMain::actChapter2Execute, &TfmMain::actChapter3Execute, &TfmMain::actChapter4Execute,
        &TfmMain::actChapter5Execute, &TfmMain::actChapter6Execute, &TfmMain::actChapter7Execute,
        &TfmMain::actChapter8Execute };
    for (int i = 0; i < 8; ++i) {
        ((*window).*handlers[i])();
        EXPECT_EQ(log.back(), "play " + std::to_string(i + 1) + " @tabChapters");
    }
}

TEST_F(MainWindowPages, TheChaptersMenuEndsWithItsSeparatorAndClose)
{
    const QList<QAction *> items = window->findChild<QMenu *>("mnuChapters")->actions();
    // Eight chapter items, then the separator and Close.
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[8]->objectName(), "mnuSeparator1");
    EXPECT_TRUE(items[8]->isSeparator());
    EXPECT_EQ(items[9], window->mnuClose);
}

TEST_F(MainWindowPages, NoItemHasAShortcutOrAnAcceleratorCharacter)
{
    for (QAction *action : window->findChildren<QAction *>()) {
        SCOPED_TRACE(action->objectName().toStdString());
        EXPECT_TRUE(action->shortcuts().isEmpty());
        QString text = action->text();
        // "&&" stands for a literal ampersand, so it is removed first; any '&' left would mark a
        // menu accelerator. remove() changes `text`, which is why it is a copy.
        EXPECT_FALSE(text.remove(QStringLiteral("&&")).contains('&'));
    }
}

// With no content to fetch, choosing a chapter still makes the chapter player
// once, shows its page and reports the fetch's failure; the player stays
// idle and continuous play reaches it.
TEST_F(MainWindowTest, WithoutContentAChapterShowsItsPageAndTheFetchError)
{
    // Uses the base fixture without useFakeChapters, so the window makes its real chapter frame.
    create();
    window->ShowMainWindow();
    window->actChapter[0]->trigger();
    EXPECT_EQ(window->ActivePage(), window->tabChapters);
    auto *frame = dynamic_cast<TfmeChapters *>(window->FChaptersFrame);
    // Confirms the frame is the real type and is parented to the chapters page.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), window->tabChapters);
    // The fetch follows from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_EQ(errors.size(), 1);
    // The player stays idle after the failed fetch.
    EXPECT_EQ(frame->btnMagic->text(), "Play");
    EXPECT_EQ(pane(), "Penwick") << "a failed fetch leaves the pane as it was";

    window->actChapter[1]->trigger();
    // A second chapter reuses the same frame and fetches again, producing a second error.
    EXPECT_EQ(window->FChaptersFrame, frame) << "the frame is made once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors.size() > 1; }, 5000));
    EXPECT_EQ(errors.size(), 2);

    const bool loop = window->mnuLoopChapter->isChecked();
    window->mnuLoopChapter->trigger();
    // The loop command reaches the real player, inverting its Loop state.
    EXPECT_EQ(frame->VLDSVideoPlayer1->Loop(), !loop);
}

} // namespace
