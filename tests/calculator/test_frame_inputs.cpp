/*
 * Exercises the frame's inputs: the first start, edit writes with range checks and corrections,
 * the pop-up calculator that opens on a click, and settings that Init loads and Save writes back.
 * Each write is expected to cause a fixed number of runs, counted by the fixture after create().
 * Writes that change nothing must cause none. Results are checked against expectedMonths, which
 * rebuilds the schedule from the edits' values apart from the frame. Stored settings are written
 * before create(), so Init reads them as it builds the frame.
 */
#include "test_frame_support.h"

#include "calculator/Amortization.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>

#include "platform/widgets/CalculatorPopup.h"

namespace {

// The months the frame's own inputs give, computed apart from the frame.
int expectedMonths(const TfmeMinimumPayment &frame)
{
    // Extra money and constant payment keep their starting values, so this matches the frame only
    // while those controls are at their start state.
    ScheduleInputs in;
    in.Balance = frame.edtBalance->Value();
    in.APR = frame.edtAPR->Value();
    in.MinPmtPct = frame.edtMinPmtPct->Value();
    return BuildSchedule(in).Months;
}

using FrameStart = FrameFixture;

TEST_F(FrameStart, FirstStartShowsTheWorkedExampleAfterOneRun)
{
    create();
    // One run at start-up, giving the same worked example the amortization tests trace row by row.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(summary(), QStringList({ "53.00", "2,539.03", "4,639.03", "185", "15 Yrs 5 Mos" }));
    EXPECT_EQ(rows(), 185);
    EXPECT_EQ(frame->edtBalance->text(), "2,100");
    EXPECT_EQ(frame->edtAPR->text(), "17.90");
    EXPECT_EQ(frame->edtMinPmtPct->text(), "2.5");
    EXPECT_EQ(frame->trkBalance->Position(), 21);
    EXPECT_EQ(frame->trkAPR->Position(), 1790);
    EXPECT_EQ(frame->trkMinPmtPct->Position(), 25);
    // The print-preview values seen when no settings are stored.
    EXPECT_EQ(frame->PrintPreviewHeight, 800);
    EXPECT_EQ(frame->PrintPreviewLeft, 10);
    EXPECT_EQ(frame->PrintPreviewTop, 10);
    EXPECT_EQ(frame->PrintPreviewWidth, 914);
}

TEST_F(FrameStart, ExtraMoneyAndConstantPaymentEachRecalculateOnce)
{
    create();
    // Each change causes one run, so the count goes 1, 2, 3. The two summaries match the
    // ExtraFifty and ExtraFiftyConstant schedules.
    frame->SetExtraMoneyIndex(6); // "50"
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(summary(), QStringList({ "103.00", "529.30", "2,629.30", "35", "2 Yrs 11 Mos" }));
    frame->cbxConstantPayment->setChecked(true);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(summary(), QStringList({ "103.00", "422.54", "2,522.54", "25", "2 Yrs 1 Mo" }));
    EXPECT_EQ(rows(), 25);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FrameStart, ZeroBalanceShowsZeroAmountsAndNoRows)
{
    create();
    frame->edtBalance->SetValue(0);
    EXPECT_EQ(summary(), QStringList({ "0.00", "0.00", "0.00", "0", "0 Mos" }));
    EXPECT_EQ(rows(), 0);
    // With nothing owed, the floor on the percentage drops to 0.
    EXPECT_EQ(frame->edtMinPmtPct->Min(), 0);
}

// A click on an edit, answered in its calculator once that is open.
struct ClickCase
{
    const char *name;
    int input;
    Qt::MouseButton button;
    // nullptr means the calculator is dismissed with Escape, so nothing is written.
    const char *typed; // then Enter; nullptr: Escape
    const char *shown;
};

class EditClicks : public FrameFixture, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(EditClicks, OpenTheCalculatorAndLeaveTheFocusOnTheBalanceLabel)
{
    const ClickCase &c = GetParam();
    create();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    NumericEdit *edit = editOf(*frame, c.input);
    bool opened = false;
    // The timer is queued before the click. opened is only true if it fires while the calculator
    // is open, inside the event loop the click enters.
    QTimer::singleShot(0, edit, [&] {
        CalculatorPopup *popup = edit->Popup();
        ASSERT_NE(popup, nullptr);
        opened = popup->isVisible();
        if (c.typed) {
            QTest::keyClicks(popup, QString::fromLatin1(c.typed));
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    });
    // Reset here so only the value typed in the calculator counts.
    runs = 0;
    QTest::mouseClick(edit, c.button, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(opened);
    EXPECT_EQ(edit->text(), c.shown);
    // Enter writes one value and causes one run. Escape writes nothing.
    EXPECT_EQ(runs, c.typed ? 1 : 0);
    EXPECT_TRUE(messages.isEmpty());
    // Whatever the button or outcome, focus ends on the balance label.
    EXPECT_EQ(frame->focusWidget(), frame->txtBalance);
}

// APR shows two decimals (20.5 becomes 20.50) and the percentage shows one (3 becomes 3.0). The
// right button opens the calculator too.
const ClickCase kClickCases[] = {
    { "BalanceLeft", 0, Qt::LeftButton, "2500", "2,500" },
    { "BalanceRight", 0, Qt::RightButton, "3000", "3,000" },
    { "AprLeft", 1, Qt::LeftButton, "20.5", "20.50" },
    { "AprEscape", 1, Qt::LeftButton, nullptr, "17.90" },
    { "PercentRight", 2, Qt::RightButton, "3", "3.0" },
};

INSTANTIATE_TEST_SUITE_P(Frame, EditClicks, ::testing::ValuesIn(kClickCases), CaseName());

TEST_F(FrameStart, EnteringThePercentBringsItsFloorUpToDateFirst)
{
    create();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    // The bar writes the balance without a recalculation, so the floor is stale.
    frame->trkBalance->SetPosition(5);
    ASSERT_EQ(frame->edtMinPmtPct->Min(), 1.7L);
    long double floorWhileOpen = 0;
    QTimer::singleShot(0, frame->edtMinPmtPct, [&] {
        floorWhileOpen = frame->edtMinPmtPct->Min();
        QTest::keyClick(frame->edtMinPmtPct->Popup(), Qt::Key_Escape);
    });
    QTest::mouseClick(frame->edtMinPmtPct, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Opening the percent calculator first updates the floor to 3.0, the floor for 500 at 17.9 %.
    // Escape then leaves the balance at 500.
    EXPECT_EQ(floorWhileOpen, 3.0L);
    EXPECT_EQ(frame->edtBalance->text(), "500");
}

TEST_F(FrameStart, ContextPopupOnAnEditShowsNoMenu)
{
    create();
    runs = 0;
    for (int input = 0; input < 3; ++input) {
        NumericEdit *edit = editOf(*frame, input);
        // Sent directly, so the edit handles the event without any real mouse input.
        QContextMenuEvent menu(
            QContextMenuEvent::Mouse, QPoint(10, 10), edit->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(edit, &menu);
        QWidget *popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr) << input;
        // Closes any stray pop-up so it cannot affect the next edit's check.
        if (popup)
            popup->close();
    }
    EXPECT_EQ(runs, 0);
}

TEST_F(FrameStart, EqualValueWritesRaiseNothing)
{
    create();
    runs = 0;
    frame->edtBalance->SetValue(2100);
    // Values that only match once shown (2,100.4 as 2,100, or 17.904 as 17.90) count as equal and
    // cause no run.
    frame->edtBalance->SetValue(2100.4L); // shows 2,100
    frame->edtAPR->SetValue(17.9L);
    frame->edtAPR->SetValue(17.904L);
    frame->edtMinPmtPct->SetValue(2.5L);
    frame->trkBalance->SetPosition(21);
    frame->trkAPR->SetPosition(1790);
    frame->trkMinPmtPct->SetPosition(25);
    frame->SetExtraMoneyIndex(0);
    frame->cbxConstantPayment->setChecked(false);
    // Loading with nothing stored changes no input, so the grid keeps its 185 rows.
    frame->RzPropertyStore1.Load(); // nothing stored yet
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(rows(), 185);
}

// One value written into an edit, as the pop-up calculator writes it.
struct EditCase
{
    const char *name;
    long double percent; // set first when not 0, to keep the floor out of the way
    int input; // 0 balance, 1 APR, 2 percentage
    long double value;
    const char *message; // nullptr: accepted silently
    const char *shown;
    // The bar's position after the write.
    int position;
};

class EditWrites : public FrameFixture, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(EditWrites, CheckCorrectMoveTheBarAndRecalculate)
{
    const EditCase &c = GetParam();
    create();
    if (c.percent != 0)
        frame->edtMinPmtPct->SetValue(c.percent);
    runs = 0;
    messages.clear();

    // The single write under test, made as the calculator makes it.
    editOf(*frame, c.input)->SetValue(c.value);

    if (c.message) {
        EXPECT_EQ(messages, QStringList({ rangeMessage(c.message) }));
        // The correction's nested run, then the outer run.
        EXPECT_EQ(runs, 2);
    } else {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_EQ(runs, 1);
    }
    EXPECT_EQ(editOf(*frame, c.input)->text(), c.shown);
    EXPECT_EQ(barOf(*frame, c.input)->Position(), c.position);
    // The grid must hold as many rows as the schedule rebuilt from the corrected inputs has
    // months.
    EXPECT_EQ(rows(), expectedMonths(*frame));
    EXPECT_EQ(frame->txtNumberofPaymentsValue->text(), FormatNumber(expectedMonths(*frame), 0));
}

// The balance bar rounds half away from zero (2,050 gives 20.5, so 21). Balance 300 lifts the
// floor above 2.5, which brings a percent message. 36.004 shows as 36.00 and is accepted, but
// 36.01 is refused. A percent of 100.1 is cut back to 100.0. A value of 15 is accepted while the
// bar stops at its end, 120.
const EditCase kEditCases[] = {
    { "BalanceAboveMaximum", 0, 0, 50001, "The Balance is too high", "50,000", 500 },
    { "BalanceAtMaximum", 0, 0, 50000, nullptr, "50,000", 500 },
    { "BalanceNegative", 0, 0, -250, "The Balance is too low", "0", 0 },
    { "BalanceBarIsHundreds", 0, 0, 2500, nullptr, "2,500", 25 },
    { "BalanceBarHalfAwayFromZero", 0, 0, 2050, nullptr, "2,050", 21 },
    { "SmallBalanceRaisesTheFloor", 0, 0, 300, "The Minimum Payment Percent is too low", "300", 3 },
    { "AprShownRoundsIntoRange", 5, 1, 36.004L, nullptr, "36.00", 3600 },
    { "AprAboveMaximum", 5, 1, 36.01L, "The Annual Percentage Rate is too high", "36.00", 3600 },
    { "AprNegative", 5, 1, -1, "The Annual Percentage Rate is too low", "0.00", 0 },
    { "AprStep", 0, 1, 17.91L, nullptr, "17.91", 1791 },
    { "PercentAboveMaximum", 0, 2, 100.1L, "The Minimum Payment Percent is too high", "100.0",
        120 },
    { "PercentBelowFloor", 0, 2, 1.6L, "The Minimum Payment Percent is too low", "1.7", 17 },
    { "PercentAtFloor", 0, 2, 1.7L, nullptr, "1.7", 17 },
    { "PercentBeyondTheBar", 0, 2, 15, nullptr, "15.0", 120 },
};

INSTANTIATE_TEST_SUITE_P(Frame, EditWrites, ::testing::ValuesIn(kEditCases), CaseName());

TEST_F(FrameStart, SmallBalanceRaisesThePercentMaximumForGood)
{
    create();
    // At a balance of 10 the percentage is forced to 150.0, the amount that pays 10 off in one
    // month (10.15 with interest).
    frame->edtBalance->SetValue(10);
    EXPECT_EQ(frame->edtMinPmtPct->text(), "150.0");
    EXPECT_EQ(frame->edtMinPmtPct->Max(), 150);
    EXPECT_EQ(summary(), QStringList({ "10.15", "0.15", "10.15", "1", "1 Mo" }));
    frame->edtBalance->SetValue(2100);
    // The raised maximum stays at 150 after the balance goes back to 2,100.
    EXPECT_EQ(frame->edtMinPmtPct->Max(), 150);
}

// Stored inputs applied by Init.
struct LoadCase
{
    const char *name;
    QStringList lines;
    // The number of runs expected once Init has finished.
    int runs;
    // Message texts before rangeMessage wraps them.
    QStringList messages;
    QStringList inputs; // the three edits' texts
    // Expected positions of the balance, APR and percent bars.
    std::array<int, 3> positions;
};

class StoredInputs : public FrameFixture, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(StoredInputs, LoadWithTheirEvents)
{
    const LoadCase &c = GetParam();
    // Written before create(), so Init reads these settings.
    writeSettings(c.lines);
    create();
    QStringList expected;
    for (const QString &line : c.messages)
        expected << rangeMessage(line.toLatin1().constData());
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(QStringList({ frame->edtBalance->text(), frame->edtAPR->text(),
                  frame->edtMinPmtPct->text() }),
        c.inputs);
    EXPECT_EQ(frame->trkBalance->Position(), c.positions[0]);
    EXPECT_EQ(frame->trkAPR->Position(), c.positions[1]);
    EXPECT_EQ(frame->trkMinPmtPct->Position(), c.positions[2]);
    // No case stores a valid extra-money index, so the index stays 0.
    EXPECT_EQ(frame->ExtraMoneyIndex(), 0);
}

// A stored bar position that disagrees with its edit gives way to the edit: 2,500 moves the bar to
// 25. If the edit keeps its designed value of 2,100, no change is raised, the bar is corrected to
// 21 and there is still one run. A bar stored alone sets its edit without a run. An out-of-range
// balance costs the nested correction run plus the outer run. A stored 500 lifts the percent to
// 3.0 without a message. An extra-money index outside the items is ignored.
const LoadCase kLoadCases[] = {
    { "NoStoredValues", {}, 1, {}, { "2,100", "17.90", "2.5" }, { 21, 1790, 25 } },
    { "StoredPercent", { "edtMinPmtPct.Value=3", "trkMinPmtPct.Position=30" }, 2, {},
        { "2,100", "17.90", "3.0" }, { 21, 1790, 30 } },
    { "ConsistentBalancePair", { "edtBalance.Value=4000", "trkBalance.Position=40" }, 2, {},
        { "4,000", "17.90", "2.5" }, { 40, 1790, 25 } },
    { "StaleBalanceBarAfterAChange", { "edtBalance.Value=2500", "trkBalance.Position=500" }, 2, {},
        { "2,500", "17.90", "2.5" }, { 25, 1790, 25 } },
    { "StaleBalanceBarAtTheDesignedBalance", { "edtBalance.Value=2100", "trkBalance.Position=500" },
        1, {}, { "2,100", "17.90", "2.5" }, { 21, 1790, 25 } },
    { "BarWithoutItsValueSetsTheInputWithoutARun", { "trkAPR.Position=2000" }, 1, {},
        { "2,100", "20.00", "2.5" }, { 21, 2000, 25 } },
    { "BalanceOutOfRange", { "edtBalance.Value=60000" }, 3, { "The Balance is too high" },
        { "50,000", "17.90", "2.5" }, { 500, 1790, 25 } },
    { "StoredBalanceRaisesTheDesignedPercentQuietly", { "edtBalance.Value=500" }, 3, {},
        { "500", "17.90", "3.0" }, { 5, 1790, 30 } },
    { "StoredPercentBelowTheStoredFloor", { "edtBalance.Value=500", "edtMinPmtPct.Value=2.5" }, 5,
        { "The Minimum Payment Percent is too low" }, { "500", "17.90", "3.0" }, { 5, 1790, 30 } },
    { "ExtraMoneyIndexAboveTheItems", { "rgpExtraMoney.ItemIndex=9" }, 1, {},
        { "2,100", "17.90", "2.5" }, { 21, 1790, 25 } },
    { "ExtraMoneyIndexNegative", { "rgpExtraMoney.ItemIndex=-1" }, 1, {},
        { "2,100", "17.90", "2.5" }, { 21, 1790, 25 } },
};

INSTANTIATE_TEST_SUITE_P(Frame, StoredInputs, ::testing::ValuesIn(kLoadCases), CaseName());

TEST_F(FrameStart, LoadAppliesTheKeysInOrderOneRunEach)
{
    writeSettings({ "edtBalance.Value=4000", "trkBalance.Position=40", "edtAPR.Value=20.5",
        "trkAPR.Position=2050", "edtMinPmtPct.Value=3", "trkMinPmtPct.Position=30",
        "rgpExtraMoney.ItemIndex=6", "cbxConstantPayment.Checked=True", "lblPPHeight.Tag=700",
        "lblPPLeft.Tag=20", "lblPPTop.Tag=30", "lblPPWidth.Tag=900" });
    settings = std::make_unique<IniFile>(iniPath());
    // Built directly rather than through create(), so the Calculated connection below exists
    // before Init loads anything.
    frame = std::make_unique<TfmeMinimumPayment>(*settings);
    QStringList seen;
    QObject::connect(frame.get(), &TfmeMinimumPayment::Calculated, [&] {
        seen << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(frame->edtBalance->text(), frame->edtAPR->text(),
                        frame->edtMinPmtPct->text())
                    .arg(frame->ExtraMoneyIndex())
                    .arg(frame->cbxConstantPayment->isChecked());
    });
    frame->Init();

    // One run at start with the designed values, then one for each changed value in stored order:
    // balance, APR, percentage, extra money, constant payment. The matching bar keys add no runs.
    EXPECT_EQ(seen,
        QStringList({ "2,100 17.90 2.5 0 0", "4,000 17.90 2.5 0 0", "4,000 20.50 2.5 0 0",
            "4,000 20.50 3.0 0 0", "4,000 20.50 3.0 6 0", "4,000 20.50 3.0 6 1" }));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(frame->trkBalance->Position(), 40);
    EXPECT_EQ(frame->trkAPR->Position(), 2050);
    EXPECT_EQ(frame->trkMinPmtPct->Position(), 30);
    // The lblPP tags restore the four print-preview values.
    EXPECT_EQ(frame->PrintPreviewHeight, 700);
    EXPECT_EQ(frame->PrintPreviewLeft, 20);
    EXPECT_EQ(frame->PrintPreviewTop, 30);
    EXPECT_EQ(frame->PrintPreviewWidth, 900);
}

TEST_F(FrameStart, SaveThenLoadRestoresTheInputs)
{
    create();
    frame->edtBalance->SetValue(4321);
    frame->edtAPR->SetValue(12.34L);
    frame->SetExtraMoneyIndex(3);
    // Writes the current inputs to the settings file that the next create() reads.
    frame->RzPropertyStore1.Save();
    const QStringList before = summary();
    frame.reset();
    runs = 0;

    create();
    EXPECT_EQ(frame->edtBalance->text(), "4,321");
    // 4,321 puts the balance bar at 43 hundreds.
    EXPECT_EQ(frame->trkBalance->Position(), 43);
    EXPECT_EQ(frame->edtAPR->text(), "12.34");
    EXPECT_EQ(frame->ExtraMoneyIndex(), 3);
    EXPECT_EQ(summary(), before);
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
