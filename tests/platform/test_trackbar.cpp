// Track bar: position rules, keys, mouse and the geometry handed to the owner.
#include "platform/app/Application.h"
#include "platform/widgets/TrackBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A bar as the calculator sets one up, in its own shown window, with every
// event recorded in order.
class TrackBarFixture : public ::testing::Test
{
protected:
    // Builds a 420 by 39 bar in a 440 by 60 window, then configures range 0 to 500, position 21,
    // page size 10 and tick step 50 before any handler exists. Key-down and mouse-down entries
    // record the position at the moment the handler runs, which shows whether the handler fired
    // before the bar moved.
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(440, 60);
        // The window is the bar's Qt parent, so destroying window destroys the bar too; bar only
        // borrows it.
        bar = new TrackBar(window.get());
        bar->setGeometry(0, 0, 420, 39);
        Configure(0, 500, 21, 10, 50);
        bar->OnChange = [this] { log.push_back("change " + std::to_string(bar->Position())); };
        bar->OnKeyDown
            = [this](QKeyEvent *) { log.push_back("keydown " + std::to_string(bar->Position())); };
        bar->OnKeyUp = [this](QKeyEvent *) { log.push_back("keyup"); };
        bar->OnMouseDown = [this](QMouseEvent *) {
            log.push_back("mousedown " + std::to_string(bar->Position()));
        };
        bar->OnMouseUp = [this](QMouseEvent *) { log.push_back("mouseup"); };
    }

    // OnChange is set aside while the position is set, so configuring a case logs no change. log
    // is then cleared so each case compares only what its own actions raised.
    void Configure(int min, int max, int position, int pageSize, int tickStep)
    {
        bar->SetMin(min);
        bar->SetMax(max);
        auto saved = bar->OnChange;
        bar->OnChange = nullptr;
        bar->SetPosition(position);
        bar->OnChange = saved;
        bar->SetPageSize(pageSize);
        bar->SetTickStep(tickStep);
        bar->SetTrackOffset(24);
        log.clear();
    }

    // Mouse tests call this first and wait for the window to become active, since they check that
    // a press gives the bar focus.
    void ShowActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // sendEvent delivers the event to the bar synchronously and directly, so key tests need
    // neither a shown window nor focus. autoRepeat marks the event as part of a held key.
    void SendKey(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
        bool autoRepeat = false)
    {
        QKeyEvent event(type, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(bar, &event);
    }

    std::unique_ptr<QWidget> window;
    TrackBar *bar = nullptr;
    // Events in the order the handlers saw them, written as a kind and a position, or as a bare
    // kind.
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// One SetPosition call: the bar starts at start, receives value, and must end at expected having
// raised exactly events.
struct PositionCase
{
    const char *name;
    int start;
    int value;
    int expected;
    Log events;
};

TEST_F(TrackBarFixture, SetPositionClampsStoresAndReportsUnlessEqual)
{
    // The last two cases show that the equal check compares the requested value before clamping.
    // From 500, asking for 501 clamps back to 500 yet still reports; only a request equal to the
    // current position stays silent.
    const PositionCase cases[] = {
        { "equal does nothing", 21, 21, 21, {} },
        { "inside the range", 21, 300, 300, { "change 300" } },
        { "above max clamps", 21, 900, 500, { "change 500" } },
        { "below min clamps", 21, -3, 0, { "change 0" } },
        { "clamped to the old position still reports", 500, 501, 500, { "change 500" } },
        { "clamped to min at min still reports", 0, -10, 0, { "change 0" } },
    };
    for (const auto &c : cases) {
        Configure(0, 500, c.start, 10, 50);
        bar->SetPosition(c.value);
        EXPECT_EQ(bar->Position(), c.expected) << c.name;
        EXPECT_EQ(log, c.events) << c.name;
    }
}

// Clearing OnChange from inside the running handler must be allowed. The handler runs once for the
// move to 30, and the move to 40 still happens with nothing reported.
TEST_F(TrackBarFixture, HandlerMayDetachItselfWhileRunning)
{
    bar->OnChange = [this] {
        bar->OnChange = nullptr;
        log.push_back("once");
    };
    bar->SetPosition(30);
    bar->SetPosition(40);
    EXPECT_EQ(log, Log({ "once" }));
    EXPECT_EQ(bar->Position(), 40);
}

struct KeyCase
{
    const char *name;
    int start;
    int key;
    Qt::KeyboardModifiers mods;
    int expected;
    // Says whether a change entry must appear between the key-down and key-up entries.
    bool changes;
};

TEST_F(TrackBarFixture, KeysRaiseKeyDownBeforeActingAndKeyUpOnRelease)
{
    // Arrows and keypad plus and minus step by 1, and page keys step by the page size: 21 becomes
    // 31 or 11. Page keys, Home and End report a change even when clamped to where they started,
    // while arrows at either end stay silent. Plus counts only with the keypad modifier.
    const KeyCase cases[] = {
        { "right", 21, Qt::Key_Right, Qt::NoModifier, 22, true },
        { "up", 21, Qt::Key_Up, Qt::NoModifier, 22, true },
        { "keypad plus", 21, Qt::Key_Plus, Qt::KeypadModifier, 22, true },
        { "left", 21, Qt::Key_Left, Qt::NoModifier, 20, true },
        { "down", 21, Qt::Key_Down, Qt::NoModifier, 20, true },
        { "keypad minus", 21, Qt::Key_Minus, Qt::KeypadModifier, 20, true },
        { "page up", 21, Qt::Key_PageUp, Qt::NoModifier, 31, true },
        { "page down", 21, Qt::Key_PageDown, Qt::NoModifier, 11, true },
        { "page down near min clamps", 4, Qt::Key_PageDown, Qt::NoModifier, 0, true },
        { "page down at min reports the same position", 0, Qt::Key_PageDown, Qt::NoModifier, 0,
            true },
        { "page up at max reports the same position", 500, Qt::Key_PageUp, Qt::NoModifier, 500,
            true },
        { "right at max stays silent", 500, Qt::Key_Right, Qt::NoModifier, 500, false },
        { "left at min stays silent", 0, Qt::Key_Left, Qt::NoModifier, 0, false },
        { "home", 21, Qt::Key_Home, Qt::NoModifier, 0, true },
        { "end", 21, Qt::Key_End, Qt::NoModifier, 500, true },
        { "shift alone", 21, Qt::Key_Shift, Qt::ShiftModifier, 21, false },
        { "main keyboard plus does not move", 21, Qt::Key_Plus, Qt::NoModifier, 21, false },
    };
    for (const auto &c : cases) {
        Configure(0, 500, c.start, 10, 50);
        SendKey(QEvent::KeyPress, c.key, c.mods);
        SendKey(QEvent::KeyRelease, c.key, c.mods);
        // The key-down entry holds the starting position, which proves OnKeyDown fires before the
        // key acts.
        Log expected = { "keydown " + std::to_string(c.start) };
        if (c.changes)
            expected.push_back("change " + std::to_string(c.expected));
        expected.push_back("keyup");
        EXPECT_EQ(bar->Position(), c.expected) << c.name;
        EXPECT_EQ(log, expected) << c.name;
    }
}

TEST_F(TrackBarFixture, HeldKeyActsOnEveryRepeatAndReleasesOnce)
{
    // The first press and three repeat presses each move one step, from 1790 to 1794, and each is
    // preceded by its own key-down. The repeat-marked releases raise no key-up; only the final
    // unmarked release does.
    Configure(0, 3600, 1790, 100, 400);
    SendKey(QEvent::KeyPress, Qt::Key_Right);
    for (int i = 0; i < 3; ++i) {
        // X11 delivers each repeat as a release and a press, both marked.
        SendKey(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, true);
        SendKey(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, true);
    }
    SendKey(QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(bar->Position(), 1794);
    EXPECT_EQ(log,
        Log({ "keydown 1790", "change 1791", "keydown 1791", "change 1792", "keydown 1792",
            "change 1793", "keydown 1793", "change 1794", "keyup" }));
}

// For this size, the tick expectations below put the channel's left edge at 9 and its width at
// 402.
TEST(TrackBarGeometry, ChannelRectIsInsetByEdgeAndHalfThumb)
{
    TrackBar bar;
    bar.resize(420, 39);
    bar.SetTrackOffset(24);
    const int inset = 4 + bar.ThumbWidth() / 2;
    const QRect channel = bar.ChannelRect();
    EXPECT_EQ(channel.left(), inset);
    EXPECT_EQ(channel.top(), 24);
    EXPECT_EQ(channel.height(), 8);
    // Exclusive right end, as the owner's frame reads it.
    EXPECT_EQ(channel.left() + channel.width(), 420 - inset);
}

struct TickCase
{
    const char *name;
    int max;
    int tickStep;
    // Expected index and x of each tick, in the order they are drawn.
    std::vector<std::pair<int, int>> ticks; // index, x
};

// Each expected x is 9 plus 402 times index over max, truncated. Balance 450 gives 9 + 361.8, so
// 370; apr 400 gives 9 + 44.67, so 53. The max lands on 411, the channel's exclusive right end.
TEST(TrackBarGeometry, DrawsTrackThenEveryTickOfTheThreeCalculatorBars)
{
    const TickCase cases[] = {
        { "balance", 500, 50,
            { { 0, 9 }, { 50, 49 }, { 100, 89 }, { 150, 129 }, { 200, 169 }, { 250, 210 },
                { 300, 250 }, { 350, 290 }, { 400, 330 }, { 450, 370 }, { 500, 411 } } },
        { "apr", 3600, 400,
            { { 0, 9 }, { 400, 53 }, { 800, 98 }, { 1200, 143 }, { 1600, 187 }, { 2000, 232 },
                { 2400, 277 }, { 2800, 321 }, { 3200, 366 }, { 3600, 411 } } },
        { "min pmt pct", 120, 20,
            { { 0, 9 }, { 20, 76 }, { 40, 143 }, { 60, 210 }, { 80, 277 }, { 100, 344 },
                { 120, 411 } } },
    };
    for (const auto &c : cases) {
        TrackBar bar;
        bar.resize(420, 39);
        bar.SetMax(c.max);
        bar.SetTickStep(c.tickStep);
        bar.SetTrackOffset(24);
        std::vector<std::string> order;
        QRect track;
        std::vector<std::pair<int, int>> ticks;
        // The track's bounds must equal ChannelRect and every tick gets y 0, so only x carries a
        // tick's place.
        bar.OnDrawTrack = [&](TrackBar &, QPainter &, QRect bounds) {
            order.push_back("track");
            track = bounds;
        };
        bar.OnDrawTick = [&](TrackBar &, QPainter &, QPoint location, int index) {
            order.push_back("tick");
            EXPECT_EQ(location.y(), 0) << c.name;
            ticks.emplace_back(index, location.x());
        };
        // render paints into an offscreen image, so the draw handlers run without the bar being
        // shown.
        QImage image(bar.size(), QImage::Format_ARGB32);
        bar.render(&image);
        EXPECT_EQ(track, bar.ChannelRect()) << c.name;
        EXPECT_EQ(ticks, c.ticks) << c.name;
        ASSERT_FALSE(order.empty());
        EXPECT_EQ(order.front(), "track") << c.name;
        for (const auto &[index, x] : c.ticks)
            EXPECT_EQ(bar.TickX(index), x) << c.name << " " << index;
    }
}

// With min 7, max 130 and step 20, the ticks fall on multiples of 20 inside the range, 20 to 120,
// not on 7, 27, 47 counted up from min.
TEST(TrackBarGeometry, TicksAreMultiplesOfTheStepWithANonZeroMin)
{
    TrackBar bar;
    bar.resize(420, 39);
    bar.SetMax(130);
    bar.SetMin(7);
    bar.SetTickStep(20);
    std::vector<int> indices;
    bar.OnDrawTick = [&](TrackBar &, QPainter &, QPoint, int index) { indices.push_back(index); };
    QImage image(bar.size(), QImage::Format_ARGB32);
    bar.render(&image);
    EXPECT_EQ(indices, std::vector<int>({ 20, 40, 60, 80, 100, 120 }));
}

TEST(TrackBarGeometry, PositionAtRoundsHalvesToEven)
{
    // 201 steps over a 402-pixel channel: every odd pixel is an exact half.
    TrackBar bar;
    bar.resize(420, 39);
    bar.SetMax(201);
    const int left = bar.ChannelRect().left();
    // Each dx maps to 201*dx/402 with halves going to even: dx 1 gives 0.5 → 0, dx 3 gives 1.5 →
    // 2, dx 5 gives 2.5 → 2, dx 7 → 4 and dx 9 → 4. Pixels outside the channel clamp to 0 and 201.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 2 }, { 5, 2 },
        { 7, 4 }, { 9, 4 }, { 401, 200 }, { 402, 201 }, { -30, 0 }, { 900, 201 } };
    for (const auto &[dx, expected] : cases)
        EXPECT_EQ(bar.PositionAt(left + dx), expected) << "dx " << dx;
}

TEST(TrackBarGeometry, TickXAndPositionAtRoundTripWithANonZeroMin)
{
    TrackBar bar;
    bar.resize(420, 39);
    bar.SetMax(130);
    bar.SetMin(10);
    // Every position from 10 to 130 must come back from its own tick pixel, so TickX and
    // PositionAt measure from min in the same way.
    for (int p = 10; p <= 130; ++p)
        EXPECT_EQ(bar.PositionAt(bar.TickX(p)), p) << p;
}

TEST_F(TrackBarFixture, LeftPressOnTheChannelMovesUnderThePointerAfterMouseDown)
{
    ShowActive();
    Configure(0, 120, 25, 10, 20);
    // The press lands one pixel right of tick 80 and still rounds to 80. The log shows mousedown
    // with the old 25 before change 80.
    const int x = bar->TickX(80) + 1;
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 28));
    EXPECT_TRUE(bar->hasFocus());
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 28));
    EXPECT_EQ(bar->Position(), 80);
    EXPECT_EQ(log, Log({ "mousedown 25", "change 80", "mouseup" }));
}

TEST_F(TrackBarFixture, DragKeepsTheGrabOffsetFromTheThumbCentre)
{
    ShowActive();
    // Range 10 to 130. The grab is 3 pixels right of the thumb's centre, and each move places the
    // thumb so the pointer stays 3 to its right. A y of 5, above the channel, still drags, and x
    // -50 clamps the thumb to 10.
    Configure(10, 130, 40, 10, 20);
    const int grab = 3;
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->TickX(40) + grab, 28));
    EXPECT_EQ(bar->Position(), 40) << "a press on the thumb does not move it";
    QTest::mouseMove(bar, QPoint(bar->TickX(100) + grab, 28));
    EXPECT_EQ(bar->Position(), 100);
    QTest::mouseMove(bar, QPoint(bar->TickX(13) + grab, 5));
    EXPECT_EQ(bar->Position(), 13);
    QTest::mouseMove(bar, QPoint(-50, 28));
    EXPECT_EQ(bar->Position(), 10);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(-50, 28));
    EXPECT_EQ(log, Log({ "mousedown 40", "change 100", "change 13", "change 10", "mouseup" }));
    // Without the button the pointer no longer drags.
    QTest::mouseMove(bar, QPoint(bar->TickX(70), 28));
    EXPECT_EQ(bar->Position(), 10);
}

TEST_F(TrackBarFixture, WithoutJumpAPressBesideTheThumbDragsItFromWhereItIs)
{
    ShowActive();
    // With page size 0 and jump off, a press at tick 80 leaves the thumb at 25. Moving the pointer
    // by the distance between ticks 25 and 40 then brings it to 40.
    Configure(0, 120, 25, 0, 20);
    bar->SetJumpOnPress(false);
    const int x = bar->TickX(80);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 28));
    EXPECT_EQ(bar->Position(), 25) << "the press alone leaves the thumb";
    // The drag keeps the distance between the pointer and the thumb.
    QTest::mouseMove(bar, QPoint(x + (bar->TickX(40) - bar->TickX(25)), 28));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 28));
    EXPECT_EQ(log, Log({ "mousedown 25", "change 40", "mouseup" }));
}

TEST_F(TrackBarFixture, RightPressTakesFocusAndReportsButDoesNotMove)
{
    ShowActive();
    // Position stays at 21 from SetUp through a right press at tick 400's pixel and a move, yet
    // focus and both mouse entries still occur.
    const QPoint far(bar->TickX(400), 28);
    QTest::mousePress(bar, Qt::RightButton, Qt::NoModifier, far);
    EXPECT_TRUE(bar->hasFocus());
    QTest::mouseMove(bar, QPoint(bar->TickX(300), 28));
    QTest::mouseRelease(bar, Qt::RightButton, Qt::NoModifier, far);
    EXPECT_EQ(bar->Position(), 21);
    EXPECT_EQ(log, Log({ "mousedown 21", "mouseup" }));
}

TEST_F(TrackBarFixture, IsNoTabStop)
{
    // With ClickFocus, a click gives the bar focus but Tab never reaches it.
    EXPECT_EQ(bar->focusPolicy(), Qt::ClickFocus);
}

TEST_F(TrackBarFixture, HandlerFailureGoesToTheApplicationHandler)
{
    // Exceptions thrown by OnMouseDown and OnKeyUp each reach the error sink as one message. The
    // throwing mouse-down stops the press before the thumb moves to 300, while the key still moves
    // it from 21 to 22, since OnKeyUp runs only at release.
    ShowActive();
    QStringList shown;
    Application::setErrorSink([&](const QString &, const QString &message) { shown << message; });
    bar->OnMouseDown = [](QMouseEvent *) { throw std::runtime_error("press failed"); };
    bar->OnKeyUp = [](QKeyEvent *) { throw std::runtime_error("release failed"); };
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->TickX(300), 28));
    SendKey(QEvent::KeyPress, Qt::Key_Right);
    SendKey(QEvent::KeyRelease, Qt::Key_Right);
    Application::setErrorSink({});
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(bar->Position(), 22) << "the failed press does not move the thumb; the key does";
}

} // namespace
