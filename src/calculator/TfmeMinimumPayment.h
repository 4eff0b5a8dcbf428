#pragma once

#include "calculator/Amortization.h"
#include "calculator/MessageDialog.h"
#include "calculator/TrackBarLink.h"
#include "platform/settings/PropertyStore.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class IniFile;
class NumericEdit;
class QCheckBox;
class QFrame;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class QTableView;
class QVariant;
class PreviewGeometry;
class Report;
class ReportPreview;
class ScheduleModel;
class TrackBar;

namespace Ui {
class TfmeMinimumPayment;
}

// The six ways an input can leave its range, in this order.
enum TRangeErrorKind {
    reBalanceTooHigh,
    reBalanceTooLow,
    reAPRTooHigh,
    reAPRTooLow,
    reMinPmtPctTooHigh,
    reMinPmtPctTooLow
};

// The Minimum Payment Calculator work area.
//
// Three numeric edits (balance, APR, minimum-payment percent), each mirrored by
// a track bar, plus the extra-money choice and the constant-payment option feed
// Calculate, which rebuilds the schedule model shown in the grid and the five
// summary texts. An edit's change handler range-checks its value, moves its bar
// and recalculates; a bar's change only writes its edit (results stay blank
// while the bar is held) and its release recalculates. Edits and bars write each
// other only with the target's change handler detached, so no change comes
// back. The inputs persist through RzPropertyStore1.
class TfmeMinimumPayment : public QWidget
{
    Q_OBJECT

public:
    // The settings file comes from the owner: this folder may not reach the
    // shell's data module.
    explicit TfmeMinimumPayment(IniFile &settings, QWidget *parent = nullptr);
    ~TfmeMinimumPayment() override;

    // Prepares the schedule, recalculates once with the designed inputs, then
    // applies the stored inputs. Called once, right after creation.
    void Init();

    int MessageDlg(
        const QString &Msg, TMsgDlgType DlgType, const TMsgDlgButtons &Buttons, int HelpCTX);
    // Stands in for the dialog (tests); an empty hook restores it.
    static void SetDialogHook(MessageDialog::Hook hook);

    void Calculate();
    void UpdateMinPmtPctFloor();
    void ClearResults();
    void SizeNewBalanceColumn();

    // The selected extra-money item (-1 for none). Setting a different index
    // raises rgpExtraMoneyClick; an index outside the items is ignored.
    int ExtraMoneyIndex() const;
    void SetExtraMoneyIndex(int index);

    int LabelTag(const QLabel *label) const;
    void SetLabelTag(QLabel *label, int tag);

    PropertyStore RzPropertyStore1;

    // The printed report of the calculation (layout forms/reports/Report1.json),
    // its preview and its handlers; see TfmeMinimumPaymentReport.cpp.
    std::unique_ptr<Report> Report1;
    std::unique_ptr<ReportPreview> Report1Preview;
    void RzBitBtn1Click();
    void Report1PreviewFormCreate();
    void Report1PreviewFormClose();
    void Report1BeforePrint();
    void ppJITPipeline1GetFieldValue(const QString &FieldName, QVariant &Value);
    void ppTitleBand2BeforePrint();
    void ppFooterBand1BeforePrint();

    int PrintPreviewLeft = 0;
    int PrintPreviewTop = 0;
    int PrintPreviewHeight = 0;
    int PrintPreviewWidth = 0;

    // The frame's widgets, named as in its form.
    QFrame *RzPanel2 = nullptr;
    QLabel *txtTitle = nullptr;
    QFrame *RzPanel1 = nullptr;
    QLabel *txtBalance = nullptr;
    NumericEdit *edtBalance = nullptr;
    TrackBar *trkBalance = nullptr;
    NumericEdit *edtAPR = nullptr;
    TrackBar *trkAPR = nullptr;
    NumericEdit *edtMinPmtPct = nullptr;
    TrackBar *trkMinPmtPct = nullptr;
    QWidget *rgpExtraMoney = nullptr;
    QCheckBox *cbxConstantPayment = nullptr;
    QLabel *txtMinPmtValue = nullptr;
    QLabel *txtTotalFinanceChargeValue = nullptr;
    QLabel *txtTotalMoneyPaidValue = nullptr;
    QLabel *txtNumberofPaymentsValue = nullptr;
    QLabel *txtPayoffLength = nullptr;
    ScheduleModel *ClientDataSet1 = nullptr;
    QTableView *RzDBGrid1 = nullptr;
    QPushButton *RzBitBtn1 = nullptr;
    QLabel *lblPPLeft = nullptr;
    QLabel *lblPPTop = nullptr;
    QLabel *lblPPWidth = nullptr;
    QLabel *lblPPHeight = nullptr;

signals:
    // Raised at the end of every run of Calculate.
    void Calculated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One input: its edit and bar, and its range-error kinds.
    struct InputLink
    {
        TrackBarLink link;
        TRangeErrorKind tooHigh;
        TRangeErrorKind tooLow;
        bool keepsFloor;
        QString editKey;
    };

    void setUpInputs();
    void setUpExtraMoney();
    void setUpGrid();
    void setUpPrintButton();
    void setUpReport();
    // The title band's preparation: legend colours, hidden copyright, pie points.
    void prepareTitleBand();
    // The preview's stored geometry: the four PrintPreview fields.
    PreviewGeometry previewGeometry();
    void bindHandlers();
    void buildPropertyStore();

    void ShowRangeError(TRangeErrorKind kind);
    void raisePercentToFloor();

    // The shared bodies of the edits' and bars' handlers.
    void inputChange(const InputLink &input);
    void barPress();
    void barRelease();
    void loadPosition(const InputLink &input, int position);

    void edtBalanceChange();
    void edtAPRChange();
    void edtMinPmtPctChange();
    void edtBalanceEnter();
    void edtAPREnter();
    void edtMinPmtPctEnter();
    void edtBalanceContextPopup(QPoint mousePos, bool &Handled);
    void edtAPRContextPopup(QPoint mousePos, bool &Handled);
    void edtMinPmtPctContextPopup(QPoint mousePos, bool &Handled);
    void rgpExtraMoneyClick();
    void cbxConstantPaymentClick();
    void RzPanel2Resize();
    void RzPanel1Resize();
    void RzDBGrid1Resize();

    void trkBalanceChange();
    void trkBalanceDrawTick(TrackBar &bar, QPainter &canvas, QPoint location, int index);
    void trkBalanceDrawTrack(TrackBar &bar, QPainter &canvas, QRect bounds);
    void trkBalanceKeyDown();
    void trkBalanceKeyUp();
    void trkBalanceMouseDown();
    void trkBalanceMouseUp();
    void trkAPRChange();
    void trkAPRDrawTick(TrackBar &bar, QPainter &canvas, QPoint location, int index);
    void trkAPRDrawTrack(TrackBar &bar, QPainter &canvas, QRect bounds);
    void trkAPRKeyDown();
    void trkAPRKeyUp();
    void trkAPRMouseDown();
    void trkAPRMouseUp();
    void trkMinPmtPctChange();
    void trkMinPmtPctDrawTick(TrackBar &bar, QPainter &canvas, QPoint location, int index);
    void trkMinPmtPctDrawTrack(TrackBar &bar, QPainter &canvas, QRect bounds);
    void trkMinPmtPctKeyDown();
    void trkMinPmtPctKeyUp();
    void trkMinPmtPctMouseDown();
    void trkMinPmtPctMouseUp();

    std::unique_ptr<Ui::TfmeMinimumPayment> ui;
    IniFile &FSettings;
    std::array<InputLink, 3> FInputs;
    QList<QRadioButton *> FExtraMoneyItems;
    int FExtraMoneyIndex = 0;
    // While the stored balance and APR are applied the percentage still holds
    // its designed value, so a floor above it is corrected without a message.
    bool FQuietFloor = false;

    Extended AbsoluteMinimumPayment = 0;
    Extended MonthlyPayment = 0;
    int ExtraMoney = 0;

    // The summary of the last calculation as numbers, for the report: the
    // values the summary texts show.
    struct Summary
    {
        Extended MinPmt = 0;
        Extended TotalInterest = 0;
        Extended TotalPaid = 0;
        int Payments = 0;
    };
    Summary FSummary;
};
