// Numeric edit: value and text rules, change events, bounds and the pop-up
// calculator.
#include "platform/format/NumberFormat.h"
#include "platform/widgets/CalculatorPopup.h"
#include "platform/widgets/NumericEdit.h"

#include "support/FixedSeparators.h"
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using NumericEditFixture = FixedSeparators;

// One row per check: the pattern handed to SetDisplayFormat, the value written, the text the edit
// must then show, and the number Value() must then return. shown differs from value wherever the
// pattern rounds, because the edit reports the figure it displays rather than the one it was
// given.
struct FormatCase
{
    const char *name;
    const char *format;
    long double value;
    const char *text;
    long double shown;
};

// The section after the semicolon formats negatives, so -5 shows as (5). Rounding is half away
// from zero: 2.5 shows 3, -2.5 shows (3), and both read back as 3 and -3. -0.4 rounds to zero and
// shows 0, not (0). The 2.55 row expects 2.6, whichever side of the tie the stored binary long
// double actually falls on.
TEST_F(NumericEditFixture, ValueIsTheNumberTheTextShows)
{
    const FormatCase cases[] = {
        { "whole dollars", "#,##0;(#,##0)", 2100, "2,100", 2100 },
        { "negative in parentheses", "#,##0;(#,##0)", -5, "(5)", -5 },
        { "dollars round half away", "#,##0;(#,##0)", 2.5L, "3", 3 },
        { "negative half away", "#,##0;(#,##0)", -2.5L, "(3)", -3 },
        { "small negative shows zero", "#,##0;(#,##0)", -0.4L, "0", 0 },
        { "two decimals padded", "#,##0.00;(#,##0.00)", 17.9L, "17.90", 17.9L },
        { "two decimals rounded down", "#,##0.00;(#,##0.00)", 36.004L, "36.00", 36 },
        { "two decimals rounded up", "#,##0.00;(#,##0.00)", 36.005L, "36.01", 36.01L },
        { "one decimal tie in the 18th digit", "#,##0.0;(#,##0.0)", 2.55L, "2.6", 2.6L },
        { "thousands with decimals", "#,##0.00;(#,##0.00)", 50000.001L, "50,000.00", 50000 },
    };
    for (const auto &c : cases) {
        // A fresh edit per row, so neither the pattern nor the value of an earlier row carries
        // over.
        NumericEdit edit;
        // The pattern is set before the value so that SetValue rounds under this row's pattern.
        edit.SetDisplayFormat(QString::fromLatin1(c.format));
        edit.SetValue(c.value);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.text)) << c.name;
        // EXPECT_EQ compares long double exactly, so Value() must return the very literal in
        // shown, e.g. 36.01L for the text 36.01.
        EXPECT_EQ(edit.Value(), c.shown) << c.name;
    }
}

// A write counts as a change only when the text it produces differs from the text shown. With two
// decimals, 36, 36.004 and 35.995 all show 36.00, so none of them raises OnChange. 36.01 shows
// 36.01 and raises exactly one.
TEST_F(NumericEditFixture, WritesOfTheShownValueRaiseNothing)
{
    NumericEdit edit;
    edit.SetDisplayFormat(QStringLiteral("#,##0.00;(#,##0.00)"));
    edit.SetValue(36);
    int changes = 0;
    // Attached only after the first SetValue(36), so that initial write is not counted.
    edit.OnChange = [&] { ++changes; };
    edit.SetValue(36);
    edit.SetValue(36.004L);
    // Expected to round up to 36.00, the text already shown.
    edit.SetValue(35.995L);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edit.text(), QStringLiteral("36.00"));
    edit.SetValue(36.01L);
    EXPECT_EQ(changes, 1);
}

// The log shows that OnChange runs inside SetValue. The inner run for 50000 completes between the
// outer enter and leave, the outer leave already reads 50000, and "after setter" comes last. The
// handler first sees 50001, so SetMax alone does not hold the value down here.
TEST_F(NumericEditFixture, ChangeIsRaisedInsideTheSetterAlsoWhenNested)
{
    // As a range check does: a value above the maximum is corrected from
    // inside the change handler, which runs again for the corrected value
    // before the outer run goes on.
    NumericEdit edit;
    edit.SetDisplayFormat(QStringLiteral("#,##0;(#,##0)"));
    edit.SetMax(50000);
    edit.SetValue(2100);
    std::vector<std::string> log;
    edit.OnChange = [&] {
        // Cast to long long so std::to_string gives a whole number; its long double overload would
        // add six decimals.
        log.push_back("enter " + std::to_string(static_cast<long long>(edit.Value())));
        if (edit.Value() > edit.Max())
            edit.SetValue(edit.Max());
        log.push_back("leave " + std::to_string(static_cast<long long>(edit.Value())));
    };
    edit.SetValue(50001);
    log.push_back("after setter");
    EXPECT_EQ(log,
        std::vector<std::string>(
            { "enter 50001", "enter 50000", "leave 50000", "leave 50000", "after setter" }));
    EXPECT_EQ(edit.text(), QStringLiteral("50,000"));
}

TEST_F(NumericEditFixture, HandlerDetachedAroundAWriteIsNotRaised)
{
    NumericEdit edit;
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    // std::exchange hands back the attached handler and leaves OnChange null, so SetValue must
    // cope with no handler. Putting the handler back afterwards does not replay the missed change.
    auto saved = std::exchange(edit.OnChange, nullptr);
    edit.SetValue(7);
    edit.OnChange = saved;
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edit.Value(), 7);
}

// SetMin keeps Min at or below Max by raising Max when needed, never by refusing the new minimum.
// 1.7 is under 100 and leaves Max alone, 150 lifts Max to 150, and the later SetMin(3) moves only
// Min.
TEST_F(NumericEditFixture, MinimumAboveMaximumRaisesTheMaximum)
{
    NumericEdit edit;
    edit.SetMax(100);
    edit.SetMin(1.7L);
    EXPECT_EQ(edit.Max(), 100);
    edit.SetMin(150);
    EXPECT_EQ(edit.Min(), 150);
    EXPECT_EQ(edit.Max(), 150);
    edit.SetMin(3);
    EXPECT_EQ(edit.Max(), 150) << "a lower minimum does not lower the raised maximum";
}

// Placement needs no widget: from the anchor rectangle, the popup size and the work area it
// returns the popup's top-left corner.
TEST(CalculatorPopupPlacement, BelowAboveAndInsideTheWorkArea)
{
    const QRect work(0, 0, 1000, 700);
    const QSize size(150, 180);
    struct Case
    {
        const char *name;
        QRect anchor;
        QPoint expected;
    };
    // Right edges align: 300 + 62 − 150 = 212, and below starts at 100 + 21 = 121. At y 600, below
    // would end at 621 + 180 = 801 > 700, so the popup goes above at 600 − 180 = 420. At y 499,
    // below ends at 520 + 180 = 700, exactly the bottom, so it still fits. 72 − 150 = −78 is
    // pushed to 0, and 1162 − 150 = 1012 is pulled back to 1000 − 150 = 850.
    const Case cases[] = {
        { "below, right edges aligned", QRect(300, 100, 62, 21), QPoint(212, 121) },
        { "above when no room below", QRect(300, 600, 62, 21), QPoint(212, 420) },
        { "exactly fits below", QRect(300, 499, 62, 21), QPoint(212, 520) },
        { "shifted right at the left edge", QRect(10, 100, 62, 21), QPoint(0, 121) },
        { "shifted left at the right edge", QRect(1100, 100, 62, 21), QPoint(850, 121) },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalculatorPopup::Placement(c.anchor, size, work), c.expected) << c.name;
    // This work area spans y 40 to 240. Below would end at 301 and above would start at −80, so
    // the top is clamped to the work area's top, 40.
    EXPECT_EQ(CalculatorPopup::Placement(QRect(300, 100, 62, 21), size, QRect(0, 40, 1000, 200)),
        QPoint(212, 40))
        << "neither below nor above fits: kept inside from the top";
}

// Each row starts the popup on start, types keys as text one character per key, and expects
// display to be the text shown afterwards.
struct KeysCase
{
    const char *name;
    long double start;
    const char *keys;
    const char *display;
    // The user's separators are "," for thousands and "." for decimals,
    // or the other way round where this is set.
    bool commaDecimal = false;
};

using CalculatorPopupKeys = FixedSeparators;

// The popup evaluates strictly left to right with no precedence, so 2+3*4 is 5*4 = 20. A second
// operator replaces the first, so 9+-4 is 9−4. C drops the pending 5+, so 3= gives 3. A point
// typed with no digits before it starts a new operand of 0: 17.4*. gives 0 and 17.4*.5 gives 8.7.
// On the shown 2100 it replaces that value, so .+1 gives 1.
TEST_F(CalculatorPopupKeys, WorksAsAPocketCalculator)
{
    const KeysCase cases[] = {
        { "addition", 0, "12+3=", "15" },
        { "starts from the shown value", 2100, "+400=", "2500" },
        { "typing replaces the shown value", 2100, "7", "7" },
        { "chain works left to right", 0, "2+3*4=", "20" },
        { "operator replaced", 0, "9+-4=", "5" },
        { "decimals", 0, "1.5*3=", "4.5" },
        { "negative result", 0, "0-5=", "-5" },
        { "clear", 17.9L, "5+C3=", "3" },
        { "second decimal point ignored", 0, "1..5", "1.5" },
        { "division", 0, "10/4=", "2.5" },
        { "division by zero", 0, "1/0=", "Error" },
        { "digit after an error starts over", 0, "1/0=7", "7" },
        { "thousands separator is ignored", 0, "2,500", "2500" },
        { "thousands separator after the point is ignored", 0, "1.2,5", "1.25" },
        { "lone decimal point after an operator is a new 0", 17.4L, "*.=", "0" },
        { "decimals after a lone point", 17.4L, "*.5=", "8.7" },
        { "lone decimal point on the shown value is a new 0", 2100, ".+1=", "1" },
        { "comma decimal: the comma is the point", 0, "1,5*3=", "4,5", true },
        { "comma decimal: the full stop is ignored", 0, "2.500", "2500", true },
    };
    // Both separators are set on every row so that a comma-decimal row cannot leak into the next.
    // The pair is given as thousands first, then decimal.
    for (const auto &c : cases) {
        if (c.commaDecimal)
            SetNumberSeparators({ QStringLiteral("."), QStringLiteral(",") });
        else
            SetNumberSeparators({ QStringLiteral(","), QStringLiteral(".") });
        CalculatorPopup popup;
        popup.Start(c.start);
        // keyClicks turns each character into a key event, so ',' and '.' arrive as keys and are
        // read under the separators just set.
        QTest::keyClicks(&popup, QString::fromLatin1(c.keys));
        EXPECT_EQ(popup.DisplayText(), QString::fromLatin1(c.display)) << c.name;
    }
}

// With the keypad modifier, both Key_Period and Key_Comma are taken as the decimal point under
// either separator setting, so 1, point, 5 reads as 1.5. The first pass keeps the separators the
// fixture starts with.
TEST_F(CalculatorPopupKeys, KeypadDecimalKeyIsThePointWhateverItTypes)
{
    for (const bool commaDecimal : { false, true }) {
        if (commaDecimal)
            SetNumberSeparators({ QStringLiteral("."), QStringLiteral(",") });
        for (const Qt::Key key : { Qt::Key_Period, Qt::Key_Comma }) {
            CalculatorPopup popup;
            popup.Start(0);
            QTest::keyClick(&popup, Qt::Key_1);
            QTest::keyClick(&popup, key, Qt::KeypadModifier);
            QTest::keyClick(&popup, Qt::Key_5);
            // 1.5 has an exact long double form, so an exact comparison holds.
            EXPECT_EQ(popup.Value(), 1.5L) << commaDecimal << " " << key;
        }
    }
}

// Buttons are found by object name. Clicking btn1, btn2, btnPlus, btn3 and btnEquals must act like
// typing 12+3=, giving 15.
TEST_F(CalculatorPopupKeys, ButtonsPressTheirKeys)
{
    CalculatorPopup popup;
    popup.Start(0);
    for (const char *name : { "btn1", "btn2", "btnPlus", "btn3", "btnEquals" })
        popup.findChild<QPushButton *>(QString::fromLatin1(name))->click();
    EXPECT_EQ(popup.DisplayText(), QStringLiteral("15"));
}

// An edit in a shown window with a label to take the focus afterwards, as in
// the calculator frame.
class NumericEditPopupFixture : public NumericEditFixture
{
protected:
    // Builds a shown, active window holding a label and an edit with pattern #,##0, maximum 50000
    // and value 2100. The handlers are attached after SetValue(2100), so that write is not logged.
    // If the window never becomes active, the ASSERT stops the test before its body runs.
    void SetUp() override
    {
        NumericEditFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(300, 120);
        label = new QLabel(QStringLiteral("Balance"), window.get());
        label->setGeometry(10, 10, 60, 20);
        edit = new NumericEdit(window.get());
        edit->setGeometry(80, 10, 62, 21);
        edit->SetDisplayFormat(QStringLiteral("#,##0;(#,##0)"));
        edit->SetMax(50000);
        edit->SetValue(2100);
        // Names the widget that takes focus once the popup closes; every close path tested below
        // expects the label.
        edit->SetFocusAfterPopup(label);
        // Logs the edit's formatted text, so a change to 2500 would appear as "change 2,500".
        edit->OnChange = [this] { log.push_back("change " + edit->text().toStdString()); };
        edit->OnEnter = [this] { log.push_back("enter"); };
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The offscreen platform does not hand the activation back from a closed
    // popup, so the tests read the window's focus widget, which takes the
    // focus when the window is active again.

    // Runs `keys` on the open popup once the edit's modal wait has started.
    void WhenOpen(std::function<void(CalculatorPopup &)> keys)
    {
        // A zero-delay timer fires only once the event loop runs. That happens inside
        // ShowCalculator's modal wait, so the keys reach a popup that is already open. A failed
        // ASSERT here leaves only this lambda.
        QTimer::singleShot(0, edit, [this, keys] {
            CalculatorPopup *popup = edit->Popup();
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(popup->isVisible());
            log.push_back("open " + popup->DisplayText().toStdString());
            keys(*popup);
        });
    }

    std::unique_ptr<QWidget> window;
    QLabel *label = nullptr;
    NumericEdit *edit = nullptr;
    std::vector<std::string> log;
};

// Return after 12+3= writes 15 to the edit and raises one change. The log shows the popup opened
// on the edit's 2100. Afterwards the popup is hidden, but Popup() still returns it.
TEST_F(NumericEditPopupFixture, EnterSetsTheResultThenFocusGoesToTheTarget)
{
    WhenOpen([](CalculatorPopup &popup) {
        QTest::keyClicks(&popup, QStringLiteral("12+3="));
        QTest::keyClick(&popup, Qt::Key_Return);
    });
    edit->ShowCalculator();
    EXPECT_EQ(edit->Value(), 15);
    EXPECT_EQ(log, std::vector<std::string>({ "open 2100", "change 15" }));
    EXPECT_EQ(window->focusWidget(), label);
    EXPECT_FALSE(edit->Popup()->isVisible());
}

// btnSet first completes the pending 2100 + 400, so the edit receives 2500 and shows 2,500.
TEST_F(NumericEditPopupFixture, SetCompletesThePendingOperation)
{
    WhenOpen([](CalculatorPopup &popup) {
        QTest::keyClicks(&popup, QStringLiteral("+400"));
        popup.findChild<QPushButton *>(QStringLiteral("btnSet"))->click();
    });
    edit->ShowCalculator();
    EXPECT_EQ(edit->text(), QStringLiteral("2,500"));
}

// Each close here leaves 2100 and logs no change. Escape and an outside click discard the typed
// 99, and a plain hide discards nothing. Enter after 1/0 has only Error to offer. Return on the
// untouched 2100 writes the shown value, which raises nothing. Focus still moves to the label
// every time.
TEST_F(NumericEditPopupFixture, ClosingWithoutSetLeavesTheValue)
{
    using Close = std::function<void(CalculatorPopup &)>;
    const std::pair<const char *, Close> cases[] = {
        { "escape",
            [](CalculatorPopup &popup) {
                QTest::keyClicks(&popup, QStringLiteral("99"));
                QTest::keyClick(&popup, Qt::Key_Escape);
            } },
        { "click outside",
            [](CalculatorPopup &popup) {
                QTest::keyClicks(&popup, QStringLiteral("99"));
                // (-20, -20) is in popup coordinates, above and to the left of the popup.
                QTest::mouseClick(&popup, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
            } },
        { "hidden by the system", [](CalculatorPopup &popup) { popup.hide(); } },
        { "set after a division by zero",
            [](CalculatorPopup &popup) {
                QTest::keyClicks(&popup, QStringLiteral("1/0"));
                QTest::keyClick(&popup, Qt::Key_Enter);
            } },
        { "set on the shown value",
            [](CalculatorPopup &popup) { QTest::keyClick(&popup, Qt::Key_Return); } },
    };
    for (const auto &[name, close] : cases) {
        log.clear();
        window->activateWindow();
        // Focus is put back on the edit first, so the final check shows that the close itself
        // moved it to the label.
        edit->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(window->focusWidget(), edit);
        WhenOpen(close);
        edit->ShowCalculator();
        EXPECT_EQ(edit->Value(), 2100) << name;
        EXPECT_EQ(log, std::vector<std::string>({ "open 2100" })) << name;
        EXPECT_FALSE(edit->Popup()->isVisible()) << name;
        EXPECT_EQ(window->focusWidget(), label) << name;
    }
}

// A left or right press first raises OnEnter and then opens the calculator, so "enter" precedes
// "open 2100". Typing 300 and Return then writes 300.
TEST_F(NumericEditPopupFixture, LeftOrRightPressEntersThenOpensWithoutAMenu)
{
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton }) {
        log.clear();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        WhenOpen([](CalculatorPopup &popup) {
            QTest::keyClicks(&popup, QStringLiteral("300"));
            QTest::keyClick(&popup, Qt::Key_Return);
        });
        QTest::mouseClick(edit, button, Qt::NoModifier, QPoint(30, 10));
        EXPECT_EQ(log, std::vector<std::string>({ "enter", "open 2100", "change 300" })) << button;
        EXPECT_EQ(window->focusWidget(), label) << button;
        // Restores 2100 for the next pass; the change this raises is cleared from the log when
        // that pass starts.
        edit->SetValue(2100);
    }
    log.clear();
    // Setting handled makes the context menu event accepted and ends it there. The handler logs
    // the widget-local point 30,10, and neither a calculator nor any popup widget opens.
    edit->OnContextPopup = [this](QPoint at, bool &handled) {
        log.push_back("popup " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        handled = true;
    };
    QContextMenuEvent menu(
        QContextMenuEvent::Mouse, QPoint(30, 10), edit->mapToGlobal(QPoint(30, 10)));
    QApplication::sendEvent(edit, &menu);
    EXPECT_TRUE(menu.isAccepted());
    EXPECT_EQ(log, std::vector<std::string>({ "popup 30,10" }))
        << "the menu event itself opens no calculator";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Middle, back and forward presses raise no event, open nothing, leave the text alone and do not
// move focus to the edit. Focus is put on the label first, so a move to the edit would show.
TEST_F(NumericEditPopupFixture, OtherButtonsReachNothingAndLeaveNoFocus)
{
    for (const Qt::MouseButton button : { Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton }) {
        log.clear();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        label->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(edit, button, Qt::NoModifier, QPoint(30, 10));
        EXPECT_TRUE(log.empty()) << button;
        EXPECT_NE(window->focusWidget(), edit) << button;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << button;
        EXPECT_EQ(edit->text(), QStringLiteral("2,100")) << button;
    }
}

TEST_F(NumericEditPopupFixture, UnhandledContextPopupShowsTheStandardMenu)
{
    bool raised = false;
    // The handler runs but does not set handled, so the edit falls back to its standard context
    // menu, which becomes the active popup.
    edit->OnContextPopup = [&raised](QPoint, bool &) { raised = true; };
    QContextMenuEvent menu(
        QContextMenuEvent::Mouse, QPoint(30, 10), edit->mapToGlobal(QPoint(30, 10)));
    QApplication::sendEvent(edit, &menu);
    EXPECT_TRUE(raised);
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(qobject_cast<QMenu *>(popup), nullptr);
    // Closed so the menu does not stay open as the active popup.
    popup->close();
}

// OnEnter itself calls ShowCalculator during the press. The log holds a single "open", so the
// press does not open a second calculator after the handler's.
TEST_F(NumericEditPopupFixture, EnterHandlerThatOpensTheCalculatorOpensItOnce)
{
    edit->OnEnter = [this] {
        log.push_back("enter");
        edit->ShowCalculator();
    };
    WhenOpen([](CalculatorPopup &popup) { QTest::keyClick(&popup, Qt::Key_Escape); });
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    EXPECT_EQ(log, std::vector<std::string>({ "enter", "open 2100" }));
    EXPECT_FALSE(edit->Popup()->isVisible());
}

// ClickFocus keeps the edit out of the Tab order, and typed digits are ignored, so values come
// only through the calculator or SetValue. The text is right-aligned.
TEST_F(NumericEditPopupFixture, IsNoTabStopAndTakesNoTyping)
{
    EXPECT_EQ(edit->focusPolicy(), Qt::ClickFocus);
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("99"));
    EXPECT_EQ(edit->text(), QStringLiteral("2,100"));
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

} // namespace
