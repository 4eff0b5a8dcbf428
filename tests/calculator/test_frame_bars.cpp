/*
 * Drives the frame's three track bars (balance, APR, minimum payment percent) with keys and mouse.
 * A press moves a bar, writes its value into the paired edit and blanks the summary and grid. Only
 * the release recalculates, exactly once, as the fixture's runs counter shows. Expected results
 * come from scheduleSummary, which rebuilds the schedule from the edits' values apart from the
 * frame. The file also checks the tick labels each bar paints and the colours of the channel.
 */
#include "test_frame_support.h"

#include "calculator/Amortization.h"

#include "support/PaintedText.h"

#include <QImage>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QTest>
#include <string>
#include <vector>

namespace {

QStringList scheduleSummary(const TfmeMinimumPayment &frame)
{
    // Extra money and constant payment keep their starting values, so this matches the frame only
    // while those controls are at their start state, as in these tests.
    ScheduleInputs in;
    in.Balance = frame.edtBalance->Value();
    in.APR = frame.edtAPR->Value();
    in.MinPmtPct = frame.edtMinPmtPct->Value();
    const Schedule s = BuildSchedule(in);
    return { FormatNumber(s.MonthlyPayment, 2), FormatNumber(s.TotalInterest, 2),
        FormatNumber(in.Balance + s.TotalInterest, 2), FormatNumber(s.Months, 0),
        PayoffText(s.Months) };
}

// input selects the bar: 0 balance, 1 APR, 2 percentage. position and shown are the bar position
// and edit text after the press.
struct KeyCase
{
    const char *name;
    int input;
    Qt::Key key;
    int position;
    const char *shown;
};

class BarKeys : public FrameFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(BarKeys, PressBlanksTheResultsAndReleaseRecomputesOnce)
{
    const KeyCase &c = GetParam();
    // runs is reset after create(), so the first run made at start-up is not counted.
    create();
    runs = 0;
    TrackBar *bar = barOf(*frame, c.input);

    // Press only: the results must already be blank, with no run yet.
    QTest::keyPress(bar, c.key);
    EXPECT_EQ(summary(), QStringList({ "", "", "", "", "" }));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_EQ(editOf(*frame, c.input)->text(), c.shown);

    QTest::keyRelease(bar, c.key);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(summary(), scheduleSummary(*frame));
    // Element 3 is the month count with thousands separators, such as "3,334", so the commas are
    // removed before toInt.
    EXPECT_EQ(rows(), scheduleSummary(*frame)[3].remove(',').toInt());
    EXPECT_TRUE(messages.isEmpty());
}

// The balance bar counts hundreds (21 = 2,100, End 500 = 50,000; PageUp +10 gives 31). The APR bar
// counts hundredths (1790 = 17.90, PageDown −100). The percent bar counts tenths and ends at 120 =
// 12.0. Shift leaves the bar at 21, yet still blanks the results and recomputes on release.
const KeyCase kKeyCases[] = {
    { "BalanceRight", 0, Qt::Key_Right, 22, "2,200" },
    { "BalanceLeft", 0, Qt::Key_Left, 20, "2,000" },
    { "BalancePageUp", 0, Qt::Key_PageUp, 31, "3,100" },
    { "BalancePageDown", 0, Qt::Key_PageDown, 11, "1,100" },
    { "BalanceEnd", 0, Qt::Key_End, 500, "50,000" },
    { "AprRight", 1, Qt::Key_Right, 1791, "17.91" },
    { "AprPageDown", 1, Qt::Key_PageDown, 1690, "16.90" },
    { "AprHome", 1, Qt::Key_Home, 0, "0.00" },
    { "PercentUp", 2, Qt::Key_Up, 26, "2.6" },
    { "PercentEndStopsAtTwelve", 2, Qt::Key_End, 120, "12.0" },
    { "ShiftAloneMovesNothing", 0, Qt::Key_Shift, 21, "2,100" },
};

INSTANTIATE_TEST_SUITE_P(Frame, BarKeys, ::testing::ValuesIn(kKeyCases), CaseName());

using Bars = FrameFixture;

TEST_F(Bars, HeldKeyFollowsEveryRepeatAndRecomputesOnceAtTheRelease)
{
    create();
    runs = 0;
    // A held key arrives as auto-repeated release/press pairs. Only a release without the repeat
    // flag counts as letting go.
    auto send = [&](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(frame->trkAPR, &event);
    };
    send(QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
        EXPECT_TRUE(frame->txtMinPmtValue->text().isEmpty());
    }
    // The first press plus three repeats is four steps, so 1790 becomes 1794, shown as 17.94. No
    // run happens while the key is held.
    EXPECT_EQ(frame->edtAPR->text(), "17.94");
    EXPECT_EQ(runs, 0);
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(summary(), scheduleSummary(*frame));
}

TEST_F(Bars, PercentBarBelowTheFloorIsReportedAtTheRelease)
{
    create();
    runs = 0;
    // Home drives the percent to 0.0, below the 1.7 floor for 2,100 at 17.9 %. The press alone
    // raises no message.
    QTest::keyPress(frame->trkMinPmtPct, Qt::Key_Home);
    EXPECT_EQ(frame->edtMinPmtPct->text(), "0.0");
    EXPECT_TRUE(messages.isEmpty());
    QTest::keyRelease(frame->trkMinPmtPct, Qt::Key_Home);
    // On release the frame reports the low percent and corrects it to 1.7, which moves the bar to
    // 17.
    EXPECT_EQ(messages, QStringList({ rangeMessage("The Minimum Payment Percent is too low") }));
    EXPECT_EQ(frame->edtMinPmtPct->text(), "1.7");
    EXPECT_EQ(frame->trkMinPmtPct->Position(), 17);
    // Two runs: the one nested in the correction, then the release's own. 563 rows matches the
    // schedule at the floor.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(rows(), 563);
}

TEST_F(Bars, InputQueuedDuringTheFloorMessageRunsBeforeTheOuterRunReadsItsInputs)
{
    create();
    std::vector<std::string> log;
    QObject::connect(frame.get(), &TfmeMinimumPayment::Calculated,
        [&] { log.push_back("calculated " + frame->edtBalance->text().toStdString()); });
    // While the floor message is up, input arrives that the message loop
    // delivers later: a balance written with its handler detached.
    TfmeMinimumPayment::SetDialogHook(
        [&](QWidget *, const QString &msg, TMsgDlgType, const TMsgDlgButtons &) {
            // The hook stands in for the modal dialog and records the message instead of showing
            // it.
            log.push_back("message");
            messages << msg;
            QMetaObject::invokeMethod(
                frame.get(),
                [&] {
                    log.push_back("queued");
                    // OnChange is detached while 5,000 is written, so the queued write starts no
                    // run of its own. A run can only show 5,000 if it reads the inputs after this
                    // call.
                    auto saved = std::exchange(frame->edtBalance->OnChange, nullptr);
                    frame->edtBalance->SetValue(5000);
                    frame->edtBalance->OnChange = saved;
                },
                Qt::QueuedConnection);
            // Answers as if OK had been pressed.
            return int(mrOk);
        });
    QTest::keyPress(frame->trkMinPmtPct, Qt::Key_Home);
    QTest::keyRelease(frame->trkMinPmtPct, Qt::Key_Home);

    // The correction's nested run, then the queued input, then the outer run,
    // which reads the inputs as they are after both.
    EXPECT_EQ(log,
        std::vector<std::string>({ "message", "calculated 2,100", "queued", "calculated 5,000" }));
    // The correction raises exactly one message, even though inputs change during it.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(summary(), scheduleSummary(*frame));
}

TEST_F(Bars, PageDownAtTheStartStillBlanksAndRecomputes)
{
    create();
    // Puts the bar at 0, so PageDown has nowhere further to go.
    frame->trkBalance->SetPosition(0);
    runs = 0;
    QTest::keyPress(frame->trkBalance, Qt::Key_PageDown);
    // The press blanks the results even though the position cannot change.
    EXPECT_TRUE(frame->txtPayoffLength->text().isEmpty());
    QTest::keyRelease(frame->trkBalance, Qt::Key_PageDown);
    EXPECT_EQ(frame->trkBalance->Position(), 0);
    EXPECT_EQ(frame->edtBalance->text(), "0");
    EXPECT_EQ(runs, 1);
    // A balance of 0 recomputes to "0 Mos".
    EXPECT_EQ(frame->txtPayoffLength->text(), "0 Mos");
}

struct MouseCase
{
    const char *name;
    int input;
    Qt::MouseButton button;
    int tick; // where the press lands
    int position; // the bar's position after the press
    const char *shown;
};

class BarMouse : public FrameFixture, public ::testing::WithParamInterface<MouseCase>
{
};

// A left press on the channel moves the thumb there and blanks the results;
// a right press moves nothing. Either way the release recomputes once.
TEST_P(BarMouse, PressBlanksTheResultsAndReleaseRecomputesOnce)
{
    const MouseCase &c = GetParam();
    create();
    runs = 0;
    TrackBar *bar = barOf(*frame, c.input);
    // x is the centre of the chosen tick. y is 4 pixels into the track, so the press lands on the
    // channel.
    const QPoint at(bar->TickX(c.tick), bar->TrackOffset() + 4);

    QTest::mousePress(bar, c.button, {}, at);
    EXPECT_EQ(bar->Position(), c.position);
    EXPECT_EQ(editOf(*frame, c.input)->text(), c.shown);
    EXPECT_EQ(summary(), QStringList({ "", "", "", "", "" }));
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(runs, 0);

    QTest::mouseRelease(bar, c.button, {}, at);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(summary(), scheduleSummary(*frame));
    EXPECT_EQ(rows(), scheduleSummary(*frame)[3].remove(',').toInt());
    EXPECT_TRUE(messages.isEmpty());
}

// The right-button cases expect the starting positions 21, 1790 and 25, whatever tick was pressed.
const MouseCase kMouseCases[] = {
    { "BalanceLeft", 0, Qt::LeftButton, 250, 250, "25,000" },
    { "AprLeft", 1, Qt::LeftButton, 1200, 1200, "12.00" },
    { "PercentLeft", 2, Qt::LeftButton, 60, 60, "6.0" },
    { "BalanceRightStays", 0, Qt::RightButton, 400, 21, "2,100" },
    { "AprRightStays", 1, Qt::RightButton, 3000, 1790, "17.90" },
    { "PercentRightStays", 2, Qt::RightButton, 100, 25, "2.5" },
};

INSTANTIATE_TEST_SUITE_P(Frame, BarMouse, ::testing::ValuesIn(kMouseCases), CaseName());

struct TickCase
{
    const char *name;
    int input;
    QStringList labels;
};

class TickLabels : public FrameFixture, public ::testing::WithParamInterface<TickCase>
{
};

TEST_P(TickLabels, AreExactlyTheTable)
{
    const TickCase &c = GetParam();
    create();
    TrackBar *bar = barOf(*frame, c.input);
    // PaintedText collects the strings drawn on it, in order, so the labels are compared as a
    // sequence.
    PaintedText device(bar->size());
    bar->render(&device);
    EXPECT_EQ(device.Texts(), c.labels);
}

// The balance bar is labelled every 5k up to 50k (11 labels), APR every 4 % up to 36 %, and the
// percentage every 2 % up to 12 %.
const TickCase kTickCases[] = {
    { "Balance", 0, { "0k", "5k", "10k", "15k", "20k", "25k", "30k", "35k", "40k", "45k", "50k" } },
    { "Apr", 1, { "0%", "4%", "8%", "12%", "16%", "20%", "24%", "28%", "32%", "36%" } },
    { "Percent", 2, { "0%", "2%", "4%", "6%", "8%", "10%", "12%" } },
};

INSTANTIATE_TEST_SUITE_P(Frame, TickLabels, ::testing::ValuesIn(kTickCases), CaseName());

TEST_F(Bars, ChannelIsASunkenFrameFilledMoneyGreen)
{
    create();
    for (TrackBar *bar : { frame->trkBalance, frame->trkAPR, frame->trkMinPmtPct }) {
        QImage image(bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Rendered onto a transparent image, so each pixel read is the bar's own paint.
        bar->render(&image);
        const QRect channel = bar->ChannelRect();
        const QRgb shadow = bar->palette().color(QPalette::Dark).rgb();
        const QRgb light = bar->palette().color(QPalette::Light).rgb();
        // Away from the thumb, which is drawn over the channel.
        const int x = bar->TickX(bar->Position()) > bar->width() / 2 ? channel.left() + 20
                                                                     : channel.right() - 20;
        // Inside the channel the fill is the fixed green 192, 220, 192.
        EXPECT_EQ(image.pixel(x, channel.center().y()), qRgb(192, 220, 192));
        // The top and left edges use the palette's Dark colour and the bottom and right edges its
        // Light colour, which gives the sunken look.
        EXPECT_EQ(image.pixel(channel.left(), channel.center().y()), shadow);
        EXPECT_EQ(image.pixel(x, channel.top()), shadow);
        EXPECT_EQ(image.pixel(channel.right(), channel.top()), light);
        EXPECT_EQ(image.pixel(channel.left(), channel.bottom()), light);
        EXPECT_EQ(image.pixel(x, channel.bottom()), light);
    }
}

} // namespace
