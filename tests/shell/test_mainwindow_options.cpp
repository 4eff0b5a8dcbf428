/*
 * Tests the main window's toolbar and side-panel options, its side-panel groups, and how the
 * MainFormFlags settings section is loaded while the window is created. Each test may write a
 * settings file through the fixture, creates the window, and checks menu check states, bar
 * visibility, group captions and hints, and the side panel width. Parameterised suites cover both
 * groups in both states, and both bars whose stored check is off while their stored visibility is
 * on. The load tests show that a loaded check is applied without running the item's click, and
 * that a bad Boolean stops the load and the rest of creation.
 */
#include "support/CaseName.h"
#include "test_mainwindow_support.h"

#include "platform/widgets/GroupBarGroup.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

using MainWindowOptions = MainWindowTest;

TEST_F(MainWindowOptions, EachOptionTurnsItsBarOffAndOnAgain)
{
    create();
    window->ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // The toolbar and the side panel take one path: each trigger flips the check and the bar's
    // visibility together.
    for (auto [item, bar] :
        { std::pair<QAction *, QWidget *> { window->mnuToolbar, window->tbarMain },
            { window->mnuSidePanel, window->pnlSidePanel } }) {
        SCOPED_TRACE(item->objectName().toStdString());
        item->trigger();
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(bar->isHidden());
        item->trigger();
        EXPECT_TRUE(item->isChecked());
        EXPECT_TRUE(bar->isVisible());
    }
    // Hiding and showing the side panel keeps its width of 274.
    EXPECT_EQ(window->pnlSidePanel->width(), 274);
}

TEST_F(MainWindowOptions, WithBothBarsOffTheWorkAreaFillsTheSpaceBetweenMenuAndStatusBar)
{
    create();
    window->ShowMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->mnuToolbar->trigger();
    window->mnuSidePanel->trigger();
    // Lets the layout settle after both bars are hidden, before any geometry is measured.
    QCoreApplication::processEvents();

    // The work area's rectangle in window coordinates. It must span the full width and meet the
    // menu bar's bottom and the status bar's top with no gap; the +1 turns QRect's inclusive
    // bottom into the next row.
    const QRect area(
        window->pgcWorkSpace->mapTo(window.get(), QPoint(0, 0)), window->pgcWorkSpace->size());
    EXPECT_EQ(area.left(), 0);
    EXPECT_EQ(area.width(), window->width());
    EXPECT_EQ(area.top(), window->menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(area.bottom() + 1, window->statusBar()->geometry().top());
}

// One group case: the group member to change, the state to end in, and the caption image and hint
// expected there (8 when opened, 6 when closed).
struct GroupCase
{
    const char *name;
    GroupBarGroup *TfmMain::*group;
    bool opened;
    int image;
    const char *hint;
};

class MainWindowGroups : public MainWindowTest, public ::testing::WithParamInterface<GroupCase>
{
};

// The group's own event updates its caption, whoever changes the state.
TEST_P(MainWindowGroups, CaptionPictureAndHintFollowTheState)
{
    const GroupCase &c = GetParam();
    create();
    GroupBarGroup *group = (*window).*c.group;
    // Setting the opposite state first makes the second call a real change, so the group's event
    // fires whatever the designed state is.
    group->SetOpened(!c.opened);
    group->SetOpened(c.opened);
    EXPECT_EQ(group->CaptionImageIndex(), c.image);
    EXPECT_EQ(group->Hint(), c.hint);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainWindowGroups,
    ::testing::Values(GroupCase { "ChaptersOpened", &TfmMain::grpChapters, true, 8,
                          "Click to collapse Chapters" },
        GroupCase { "ChaptersClosed", &TfmMain::grpChapters, false, 6, "Click to expand Chapters" },
        GroupCase { "ResourcesOpened", &TfmMain::grpResources, true, 8,
            "Click to collapse Additional Resources" },
        GroupCase { "ResourcesClosed", &TfmMain::grpResources, false, 6,
            "Click to expand Additional Resources" }),
    CaseName());

// Loading "MainFormFlags" while the window is created.
class MainWindowFlagsLoad : public MainWindowTest
{
protected:
    void createWith(const QByteArray &flags)
    {
        // The section is ended by a blank line, in the CRLF layout the window itself writes.
        writeSettings("[MainFormFlags]\r\n" + flags + "\r\n");
        create();
    }
};

TEST_F(MainWindowFlagsLoad, AFileWithoutTheSectionKeepsEverythingAsDesigned)
{
    // The file holds only another section. The flags load finds nothing, and the create handler
    // still runs, as the resource frame shows.
    writeSettings("[MainForm]\r\nSaved=0\r\n\r\n");
    create();
    for (QAction *item : { window->mnuToolbar, window->mnuSidePanel, window->mnuLoopChapter })
        EXPECT_TRUE(item->isChecked()) << item->objectName().toStdString();
    EXPECT_FALSE(window->tbarMain->isHidden());
    EXPECT_FALSE(window->pnlSidePanel->isHidden());
    for (GroupBarGroup *group : { window->grpChapters, window->grpResources }) {
        EXPECT_TRUE(group->Opened());
        EXPECT_EQ(group->CaptionImageIndex(), 8);
    }
    EXPECT_NE(window->FResourceFrame, nullptr);
    EXPECT_TRUE(errors.isEmpty());
}

struct CheckOffCase
{
    const char *name;
    const char *flags;
    QAction *TfmMain::*item;
    // Gets the bar from the window as a QWidget, so one case type serves both the toolbar and the
    // side panel.
    QWidget *(*bar)(TfmMain &);
};

class MainWindowCheckOff : public MainWindowFlagsLoad,
                           public ::testing::WithParamInterface<CheckOffCase>
{
};

// The stored check and the stored visibility are two values; a click makes
// them equal again.
TEST_P(MainWindowCheckOff, ACheckLoadedOffLeavesTheBarShownUntilTheNextClick)
{
    const CheckOffCase &c = GetParam();
    createWith(c.flags);
    QAction *item = (*window).*c.item;
    QWidget *bar = c.bar(*window);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(bar->isHidden());

    // The click turns the check on. The bar was already shown, so it stays shown and the two
    // values agree again.
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_FALSE(bar->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Bars, MainWindowCheckOff,
    ::testing::Values(
        CheckOffCase { "ToolBar", "mnuToolbar.Checked=False\r\ntbarMain.Visible=True",
            &TfmMain::mnuToolbar, [](TfmMain &w) -> QWidget * { return w.tbarMain; } },
        CheckOffCase { "SidePanel", "mnuSidePanel.Checked=False\r\npnlSidePanel.Visible=True",
            &TfmMain::mnuSidePanel, [](TfmMain &w) { return w.pnlSidePanel; } }),
    CaseName());

TEST_F(MainWindowFlagsLoad, ALoadedCheckStateRunsNoClick)
{
    useFakeChapters();
    // The lowercase "false" is accepted. The toolbar's visibility is loaded off while its check
    // keeps its designed on state.
    createWith("mnuLoopChapter.Checked=false\r\ntbarMain.Visible=False");
    EXPECT_FALSE(window->mnuLoopChapter->isChecked());
    EXPECT_EQ(framesMade, 0) << "a click would have made the chapter frame";
    EXPECT_TRUE(window->tbarMain->isHidden());
    EXPECT_TRUE(window->mnuToolbar->isChecked());
}

TEST_F(MainWindowFlagsLoad, ALoadedClosedGroupShowsTheClosedCaption)
{
    createWith("grpResources.Opened=False");
    EXPECT_FALSE(window->grpResources->Opened());
    EXPECT_EQ(window->grpResources->CaptionImageIndex(), 6);
    EXPECT_EQ(window->grpResources->Hint(), "Click to expand Additional Resources");
    EXPECT_EQ(window->grpChapters->Hint(), "Click to collapse Chapters");
}

TEST_F(MainWindowFlagsLoad, AWidthThatIsNoNumberIsHeldAtThePanelWidth)
{
    createWith("pnlSidePanel.Width=abc");
    EXPECT_EQ(window->pnlSidePanel->width(), 274);
}

// A bad Boolean ends the load there and skips the rest of the creation.
TEST_F(MainWindowFlagsLoad, ABadBooleanStopsTheLoadAtItsKey)
{
    // Keys are read in order: mnuSidePanel loads, grpChapters fails on "yes", and mnuLoopChapter
    // after it keeps its designed check.
    createWith("mnuSidePanel.Checked=False\r\ngrpChapters.Opened=yes\r\n"
               "mnuLoopChapter.Checked=False");
    EXPECT_EQ(errors, QStringList { "Invalid property element: yes" });
    EXPECT_FALSE(window->mnuSidePanel->isChecked());
    EXPECT_TRUE(window->mnuLoopChapter->isChecked());
    EXPECT_TRUE(window->grpChapters->Hint().isEmpty()) << "the groups keep their designed captions";
    // No calculator frame yet, because the create handler never ran.
    EXPECT_EQ(window->FResourceFrame, nullptr);

    // The calculator is then made when it is first chosen.
    window->actMinPmtCalc->trigger();
    // The trigger makes the frame on demand and switches to the calculators page.
    EXPECT_NE(window->FResourceFrame, nullptr);
    EXPECT_EQ(window->ActivePage(), window->tabCalculators);
}

TEST_F(MainWindowFlagsLoad, TheShowStepSetsTheChaptersCaptionOnceMore)
{
    createWith("grpChapters.Opened=False");
    // Cleared so the next check proves that FormShow set the image again from the closed state.
    window->grpChapters->SetCaptionImageIndex(-1);
    window->FormShow();
    EXPECT_EQ(window->grpChapters->CaptionImageIndex(), 6);
    // The show step also fills both status panes and the window title.
    EXPECT_EQ(window->sbarChapterTitle->text(), "Penwick");
    EXPECT_EQ(window->sbarCopyright->text(), TAppInfo::Copyright());
    EXPECT_EQ(window->windowTitle(), "Penwick");
}

} // namespace
