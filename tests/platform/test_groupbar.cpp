/*
 * Tests a collapsible group widget on a group bar. The fixture shows a 274 by 400 bar holding one
 * group with a caption, an opened height of 80 and two actions, and appends "open;" or "close;" to
 * a string from the group's callbacks. The tests check how the opened state drives the callbacks,
 * the group's height and its items' visibility. They also cover what caption and item clicks do,
 * how items follow their actions, how groups stack inside the bar's border, and how heavy the
 * caption's ink is.
 */
#include "platform/app/DesignFont.h"
#include "platform/report/ReportFonts.h"
#include "platform/widgets/GroupBar.h"
#include "platform/widgets/GroupBarGroup.h"

#include "support/CaseName.h"
#include "support/Ink.h"
#include <QAction>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A group on a bar with two actions, counting its open and close events.
class GroupBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        first.setText("First item");
        second.setText("Second item");
        bar.resize(274, 400);
        group->SetCaption("Chapters");
        group->SetOpenedHeight(80);
        group->addAction(&first);
        group->addAction(&second);
        bar.AddGroup(group);
        group->OnOpen = [this] { events += "open;"; };
        group->OnClose = [this] { events += "close;"; };
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }

    GroupBar bar;
    // Handed to the bar by AddGroup in SetUp, after the actions are added to it.
    GroupBarGroup *group = new GroupBarGroup;
    QAction first;
    QAction second;
    std::string events;
};

struct OpenCase
{
    const char *name;
    bool start;
    bool set;
    const char *events;
};

class GroupBarOpened : public GroupBarTest, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(GroupBarOpened, RaisesAnEventOnlyOnAChange)
{
    const OpenCase &c = GetParam();
    // The callbacks are cleared while the start state is set, so only the second SetOpened can add
    // to events.
    group->OnOpen = nullptr;
    group->OnClose = nullptr;
    group->SetOpened(c.start);
    group->OnOpen = [this] { events += "open;"; };
    group->OnClose = [this] { events += "close;"; };

    group->SetOpened(c.set);

    EXPECT_EQ(events, c.events);
    EXPECT_EQ(group->Opened(), c.set);
    // Opened, the group takes the 80 set in SetUp; closed, it shrinks to its caption.
    EXPECT_EQ(group->height(), c.set ? 80 : GroupBarGroup::CaptionHeight);
    for (QAction *action : { &first, &second })
        EXPECT_EQ(group->ItemFor(action)->isVisible(), c.set);
}

// Setting the state a group already has must record nothing, in either direction.
INSTANTIATE_TEST_SUITE_P(Cases, GroupBarOpened,
    ::testing::Values(OpenCase { "OpenedToClosed", true, false, "close;" },
        OpenCase { "ClosedToOpened", false, true, "open;" },
        OpenCase { "OpenedAgain", true, true, "" }, OpenCase { "ClosedAgain", false, false, "" }),
    CaseName());

TEST_F(GroupBarTest, ACaptionClickFlipsTheStateAndAnItemClickDoesNot)
{
    const QPoint caption = group->CaptionRect().center();
    QTest::mouseClick(group, Qt::LeftButton, {}, caption);
    EXPECT_FALSE(group->Opened());
    QTest::mouseClick(group, Qt::LeftButton, {}, caption);
    EXPECT_TRUE(group->Opened());
    // The group starts opened, so the first click closes it and the second reopens it.
    EXPECT_EQ(events, "close;open;");

    int triggered = 0;
    QObject::connect(&second, &QAction::triggered, [&] { ++triggered; });
    QToolButton *item = group->ItemFor(&second);
    QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
    EXPECT_EQ(triggered, 1);
    EXPECT_TRUE(group->Opened());
}

TEST_F(GroupBarTest, ItemsFollowTheirActionsInOrder)
{
    QToolButton *firstItem = group->ItemFor(&first);
    QToolButton *secondItem = group->ItemFor(&second);
    ASSERT_NE(firstItem, nullptr);
    ASSERT_NE(secondItem, nullptr);
    EXPECT_LT(firstItem->y(), secondItem->y());
    // Items are placed below the caption, in the order their actions were added.
    EXPECT_GE(firstItem->y(), group->CaptionRect().bottom());

    first.setText("Renamed");
    EXPECT_EQ(firstItem->text(), "Renamed");

    group->removeAction(&first);
    EXPECT_EQ(group->ItemFor(&first), nullptr);
}

TEST_F(GroupBarTest, GroupsStackFromTheTopInsideTheBorder)
{
    auto *other = new GroupBarGroup;
    other->SetOpenedHeight(50);
    bar.SetGroupBorderSize(8);
    bar.AddGroup(other);
    // Lets the bar lay out the new group before any geometry is read.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    // With a border of 8: x is 8, width is 274 - 16 = 258, and the second group starts at 8 + 80 +
    // 8 = 96.
    EXPECT_EQ(group->geometry(), QRect(8, 8, 274 - 16, 80));
    EXPECT_EQ(other->geometry(), QRect(8, 8 + 80 + 8, 274 - 16, 50));
    group->SetOpened(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(other->y(), 8 + GroupBarGroup::CaptionHeight + 8);
}

// The caption is bold Tahoma drawn as a report draws it: the regular face
// emboldened, clearly heavier than the regular face.
TEST_F(GroupBarTest, CaptionIsAsHeavyAsTheReportsBoldTahoma)
{
    group->setFont(DesignFont(13));
    group->SetCaption(QStringLiteral("Minimum Payment"));
    const QImage shown = group->grab().toImage();
    // Only the caption band is counted, inset 8 pixels at the sides and 2 at top and bottom, so
    // the items below add no ink.
    const int ink = Ink::DarkPixels(
        shown, QRect(8, 2, group->width() - 16, GroupBarGroup::CaptionHeight - 4));

    QFont bold = DesignFont(13);
    bold.setBold(true);
    const int reportInk = Ink::DarkPixels(Ink::Text(ReportFont(bold), group->Caption()));
    const int regularInk = Ink::DarkPixels(Ink::Text(DesignFont(13), group->Caption()));
    // At least 30% more dark pixels than regular (1000 needs 1300), and within 10% of the report's
    // bold.
    EXPECT_GE(ink, regularInk * 13 / 10) << ink << " against regular " << regularInk;
    EXPECT_NEAR(ink, reportInk, reportInk / 10) << ink << " against the report's " << reportInk;
}

} // namespace
