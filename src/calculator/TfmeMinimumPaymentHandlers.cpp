// The frame's named event handlers: thin entry points into the shared bodies,
// so each handler keeps the name its event is known by.
#include "calculator/TfmeMinimumPayment.h"

#include "platform/widgets/NumericEdit.h"
#include "platform/widgets/TrackBar.h"

// FInputs holds the balance, APR and percentage inputs at indexes 0, 1 and 2. Each edit's and
// bar's handler here must use its own index, or it would write another input's edit or bar.
void TfmeMinimumPayment::edtBalanceChange()
{
    inputChange(FInputs[0]);
}

void TfmeMinimumPayment::edtAPRChange()
{
    inputChange(FInputs[1]);
}

void TfmeMinimumPayment::edtMinPmtPctChange()
{
    inputChange(FInputs[2]);
}

void TfmeMinimumPayment::edtBalanceEnter()
{
    edtBalance->ShowCalculator();
}

void TfmeMinimumPayment::edtAPREnter()
{
    edtAPR->ShowCalculator();
}

// The floor is updated on every entry into the percentage edit, before its calculator opens.
void TfmeMinimumPayment::edtMinPmtPctEnter()
{
    UpdateMinPmtPctFloor();
    edtMinPmtPct->ShowCalculator();
}

// Each of the three edits reports its context popup as handled and does nothing else.
void TfmeMinimumPayment::edtBalanceContextPopup(QPoint, bool &Handled)
{
    Handled = true;
}

void TfmeMinimumPayment::edtAPRContextPopup(QPoint, bool &Handled)
{
    Handled = true;
}

void TfmeMinimumPayment::edtMinPmtPctContextPopup(QPoint, bool &Handled)
{
    Handled = true;
}

// Only the edit follows the bar here. The link detaches the edit's change handler for the write,
// so dragging neither range-checks nor recalculates, and the results wait for barRelease.
void TfmeMinimumPayment::trkBalanceChange()
{
    FInputs[0].link.WriteEditFromBar();
}

void TfmeMinimumPayment::trkBalanceDrawTick(
    TrackBar &bar, QPainter &canvas, QPoint location, int index)
{
    FInputs[0].link.DrawTick(bar, canvas, location, index);
}

void TfmeMinimumPayment::trkBalanceDrawTrack(TrackBar &bar, QPainter &canvas, QRect bounds)
{
    // The track looks the same on all three bars; only the tick labels differ, through each
    // input's link.
    TrackBarLink::DrawTrack(canvas, bounds, bar.palette());
}

void TfmeMinimumPayment::trkBalanceKeyDown()
{
    // Key and mouse presses share barPress, and their releases share barRelease, so stepping with
    // the keyboard ends the same way as a drag.
    barPress();
}

void TfmeMinimumPayment::trkBalanceKeyUp()
{
    barRelease();
}

void TfmeMinimumPayment::trkBalanceMouseDown()
{
    barPress();
}

void TfmeMinimumPayment::trkBalanceMouseUp()
{
    barRelease();
}

void TfmeMinimumPayment::trkAPRChange()
{
    FInputs[1].link.WriteEditFromBar();
}

void TfmeMinimumPayment::trkAPRDrawTick(TrackBar &bar, QPainter &canvas, QPoint location, int index)
{
    FInputs[1].link.DrawTick(bar, canvas, location, index);
}

void TfmeMinimumPayment::trkAPRDrawTrack(TrackBar &bar, QPainter &canvas, QRect bounds)
{
    TrackBarLink::DrawTrack(canvas, bounds, bar.palette());
}

void TfmeMinimumPayment::trkAPRKeyDown()
{
    barPress();
}

void TfmeMinimumPayment::trkAPRKeyUp()
{
    barRelease();
}

void TfmeMinimumPayment::trkAPRMouseDown()
{
    barPress();
}

void TfmeMinimumPayment::trkAPRMouseUp()
{
    barRelease();
}

void TfmeMinimumPayment::trkMinPmtPctChange()
{
    FInputs[2].link.WriteEditFromBar();
}

void TfmeMinimumPayment::trkMinPmtPctDrawTick(
    TrackBar &bar, QPainter &canvas, QPoint location, int index)
{
    FInputs[2].link.DrawTick(bar, canvas, location, index);
}

void TfmeMinimumPayment::trkMinPmtPctDrawTrack(TrackBar &bar, QPainter &canvas, QRect bounds)
{
    TrackBarLink::DrawTrack(canvas, bounds, bar.palette());
}

void TfmeMinimumPayment::trkMinPmtPctKeyDown()
{
    barPress();
}

void TfmeMinimumPayment::trkMinPmtPctKeyUp()
{
    barRelease();
}

void TfmeMinimumPayment::trkMinPmtPctMouseDown()
{
    barPress();
}

void TfmeMinimumPayment::trkMinPmtPctMouseUp()
{
    barRelease();
}
