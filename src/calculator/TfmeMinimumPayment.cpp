/*
 * The minimum-payment calculator's form. Balance, rate and payment percentage each come from a
 * numeric edit paired with a track bar; an extra-money radio group and a constant-payment check
 * box complete the inputs. Any change goes through range checks, mirrors the edit into its bar and
 * runs Calculate, which builds the schedule, loads it into the grid's model and fills the summary
 * labels. The constructor wires widgets, handlers and the property store in a fixed order. Init
 * then clears, calculates with the designed values and loads the stored settings, each of which
 * recalculates; resize events drive the layout.
 */
#include "calculator/TfmeMinimumPayment.h"

#include "calculator/RowIndicatorHeader.h"
#include "calculator/ScheduleModel.h"
#include "platform/app/Application.h"
#include "platform/app/DesignFont.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/NumericEdit.h"
#include "platform/widgets/TrackBar.h"
#include "ui_TfmeMinimumPayment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <utility>

namespace {

const QString kSection = QStringLiteral("MinimumPaymentCalculator");
// The second line of every range message, after the CR LF that MessageDialog turns into a line
// break.
const QString kAdjusted = QStringLiteral(" and will be adjusted automatically.");

// Designed distances of the bottom-anchored controls from the inner panel's
// bottom edge.
constexpr int kPanelTop = 33;
constexpr int kGridBottomGap = 50;
constexpr int kButtonBottomGap = 37;
constexpr int kRowHeight = 18;
// Index of the grid's New Balance column, the one whose width follows the scroll bar.
constexpr int kNewBalanceColumn = 5;

QString rangeErrorLine(TRangeErrorKind kind)
{
    switch (kind) {
    case reBalanceTooHigh:
        return QStringLiteral("The Balance is too high");
    case reBalanceTooLow:
        return QStringLiteral("The Balance is too low");
    case reAPRTooHigh:
        return QStringLiteral("The Annual Percentage Rate is too high");
    case reAPRTooLow:
        return QStringLiteral("The Annual Percentage Rate is too low");
    case reMinPmtPctTooHigh:
        return QStringLiteral("The Minimum Payment Percent is too high");
    case reMinPmtPctTooLow:
        return QStringLiteral("The Minimum Payment Percent is too low");
    }
    // An unknown kind gives an empty first line.
    return QString();
}

// Widens a label that is too narrow for its text, keeping the edge its text
// is justified to.
void fitToText(QLabel *label)
{
    // Two spare pixels beyond the text's advance.
    const int needed = label->fontMetrics().horizontalAdvance(label->text()) + 2;
    const QRect place = label->geometry();
    if (place.width() >= needed)
        return;
    if (label->alignment() & Qt::AlignRight)
        label->setGeometry(place.right() + 1 - needed, place.y(), needed, place.height());
    else
        label->resize(needed, place.height());
}

} // namespace

TfmeMinimumPayment::TfmeMinimumPayment(IniFile &settings, QWidget *parent)
    : QWidget(parent)
    , RzPropertyStore1(settings, kSection)
    , ui(std::make_unique<Ui::TfmeMinimumPayment>())
    , FSettings(settings)
{
    // The form names Tahoma; make sure the font database knows it first.
    RegisterDesignFonts();
    ui->setupUi(this);
    // ui must exist before setUpInputs copies its widgets. The design values are set before
    // bindHandlers, so those writes reach no handler of this form. buildPropertyStore runs last
    // because it reads FInputs.
    setUpInputs();
    setUpExtraMoney();
    setUpGrid();
    setUpPrintButton();
    setUpReport();
    bindHandlers();
    buildPropertyStore();
}

TfmeMinimumPayment::~TfmeMinimumPayment() = default;

void TfmeMinimumPayment::setUpInputs()
{
    // Copies the designed widgets into the form's own members, where the handlers and Calculate
    // use them.
    RzPanel2 = ui->RzPanel2;
    txtTitle = ui->txtTitle;
    RzPanel1 = ui->RzPanel1;
    txtBalance = ui->txtBalance;
    edtBalance = ui->edtBalance;
    trkBalance = ui->trkBalance;
    edtAPR = ui->edtAPR;
    trkAPR = ui->trkAPR;
    edtMinPmtPct = ui->edtMinPmtPct;
    trkMinPmtPct = ui->trkMinPmtPct;
    rgpExtraMoney = ui->rgpExtraMoney;
    cbxConstantPayment = ui->cbxConstantPayment;
    txtMinPmtValue = ui->txtMinPmtValue;
    txtTotalFinanceChargeValue = ui->txtTotalFinanceChargeValue;
    txtTotalMoneyPaidValue = ui->txtTotalMoneyPaidValue;
    txtNumberofPaymentsValue = ui->txtNumberofPaymentsValue;
    txtPayoffLength = ui->txtPayoffLength;
    RzDBGrid1 = ui->RzDBGrid1;
    RzBitBtn1 = ui->RzBitBtn1;
    lblPPLeft = ui->lblPPLeft;
    lblPPTop = ui->lblPPTop;
    lblPPWidth = ui->lblPPWidth;
    lblPPHeight = ui->lblPPHeight;
    // These labels only carry the print preview's stored geometry in their Tag property and are
    // never shown.
    for (QLabel *label : { lblPPLeft, lblPPTop, lblPPWidth, lblPPHeight })
        label->hide();

    // Labels sized to their text in the designed face: a wider stand-in face
    // grows them away from the side they are justified to.
    for (QLabel *label : { txtBalance, ui->RzLabel1, ui->RzLabel2, ui->RzLabel3,
             ui->txtMinPmtCaption, ui->StaticText6 })
        fitToText(label);
    const int boxWidth = cbxConstantPayment->sizeHint().width();
    // The check box is widened to its size hint but never narrowed.
    if (cbxConstantPayment->width() < boxWidth)
        cbxConstantPayment->resize(boxWidth, cbxConstantPayment->height());

    // The form's 13-point bold Tahoma, in pixels, drawn as the report draws it.
    txtTitle->setFont(DesignFont(17, true));

    struct EditDesign
    {
        NumericEdit *edit;
        long double max;
        const char *format;
        long double value;
    };
    // Designed limits and starting values. Every minimum starts at 0; the percentage's minimum is
    // raised later to the floor.
    const EditDesign edits[] = {
        { edtBalance, 50000, "#,##0;(#,##0)", 2100 },
        { edtAPR, 36, "#,##0.00;(#,##0.00)", 17.9L },
        { edtMinPmtPct, 100, "#,##0.0;(#,##0.0)", 2.5L },
    };
    for (const EditDesign &design : edits) {
        design.edit->SetDisplayFormat(QString::fromLatin1(design.format));
        design.edit->SetMax(design.max);
        design.edit->SetMin(0);
        design.edit->SetValue(design.value);
        design.edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        design.edit->setFocusPolicy(Qt::ClickFocus);
        design.edit->SetFocusAfterPopup(txtBalance);
    }

    struct BarDesign
    {
        TrackBar *bar;
        int max, position, pageSize, tickStep;
    };
    const BarDesign bars[] = {
        { trkBalance, 500, 21, 10, 50 },
        { trkAPR, 3600, 1790, 100, 400 },
        { trkMinPmtPct, 120, 25, 10, 20 },
    };
    for (const BarDesign &design : bars) {
        design.bar->SetMin(0);
        design.bar->SetMax(design.max);
        design.bar->SetPosition(design.position);
        design.bar->SetPageSize(design.pageSize);
        design.bar->SetTickStep(design.tickStep);
        design.bar->SetTrackOffset(24);
    }

    // Each entry pairs an edit and its bar with the range-error kinds for too high and too low. It
    // also records whether the entry keeps the percentage floor (only the percentage does) and the
    // settings key of its value, which loadPosition looks up.
    FInputs = { {
        { TrackBarLink(edtBalance, trkBalance, 100, 1, 10, QStringLiteral("k")), reBalanceTooHigh,
            reBalanceTooLow, false, QStringLiteral("edtBalance.Value") },
        { TrackBarLink(edtAPR, trkAPR, 1, 100, 100, QStringLiteral("%")), reAPRTooHigh, reAPRTooLow,
            false, QStringLiteral("edtAPR.Value") },
        { TrackBarLink(edtMinPmtPct, trkMinPmtPct, 1, 10, 10, QStringLiteral("%")),
            reMinPmtPctTooHigh, reMinPmtPctTooLow, true, QStringLiteral("edtMinPmtPct.Value") },
    } };
}

void TfmeMinimumPayment::setUpExtraMoney()
{
    FExtraMoneyItems = { ui->rgpExtraMoneyItem0, ui->rgpExtraMoneyItem1, ui->rgpExtraMoneyItem2,
        ui->rgpExtraMoneyItem3, ui->rgpExtraMoneyItem4, ui->rgpExtraMoneyItem5,
        ui->rgpExtraMoneyItem6, ui->rgpExtraMoneyItem7 };
    FExtraMoneyIndex = 0;
    for (int i = 0; i < FExtraMoneyItems.size(); ++i) {
        // A change of choice fires toggled twice, off for the old button and on for the new one;
        // only the newly checked button with a different index recalculates.
        connect(FExtraMoneyItems[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (!checked || i == FExtraMoneyIndex)
                return;
            FExtraMoneyIndex = i;
            Application::guard([this] { rgpExtraMoneyClick(); });
        });
    }
}

void TfmeMinimumPayment::setUpGrid()
{
    // Owned by the form through its QObject parent.
    ClientDataSet1 = new ScheduleModel(this);
    // Parented to the grid, so the header's parentWidget is the view it reads the current row
    // from.
    RzDBGrid1->setVerticalHeader(new RowIndicatorHeader(RzDBGrid1));
    RzDBGrid1->setModel(ClientDataSet1);
    RzDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RzDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RzDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RzDBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RzDBGrid1->setWordWrap(false);
    RzDBGrid1->setCornerButtonEnabled(false);
    RzDBGrid1->setTabKeyNavigation(true);

    QHeaderView *rows = RzDBGrid1->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed 18-pixel rows make the header's length the row count times 18, which
    // SizeNewBalanceColumn compares with the room available.
    rows->setDefaultSectionSize(kRowHeight);

    QHeaderView *titles = RzDBGrid1->horizontalHeader();
    titles->setFont(DesignFont());
    titles->setHighlightSections(false);
    titles->setSectionsClickable(false);
    titles->setStretchLastSection(false);
    titles->setMinimumSectionSize(10);
    const int widths[] = { 40, 90, 90, 90, 90, 92 };
    // The New Balance width set here is replaced by SizeNewBalanceColumn on each calculation and
    // each grid resize.
    for (int column = 0; column < 6; ++column)
        RzDBGrid1->setColumnWidth(column, widths[column]);
}

void TfmeMinimumPayment::setUpPrintButton()
{
    // The pictures are compiled into the program; a build without them shows
    // the caption alone.
    QIcon icon;
    const QString enabled = QStringLiteral(":/pictures/ImageList1/02.png");
    const QString disabled = QStringLiteral(":/pictures/ImageList1/03.png");
    // With no disabled picture, Qt derives the disabled look from the normal one.
    if (QFile::exists(enabled))
        icon.addFile(enabled, QSize(), QIcon::Normal);
    if (QFile::exists(disabled))
        icon.addFile(disabled, QSize(), QIcon::Disabled);
    if (!icon.isNull()) {
        RzBitBtn1->setIcon(icon);
        RzBitBtn1->setIconSize(QSize(16, 16));
    }
}

void TfmeMinimumPayment::bindHandlers()
{
    // The edits and bars take plain callback members rather than signals; each assignment replaces
    // any handler set earlier.
    edtBalance->OnChange = [this] { edtBalanceChange(); };
    edtAPR->OnChange = [this] { edtAPRChange(); };
    edtMinPmtPct->OnChange = [this] { edtMinPmtPctChange(); };
    edtBalance->OnEnter = [this] { edtBalanceEnter(); };
    edtAPR->OnEnter = [this] { edtAPREnter(); };
    edtMinPmtPct->OnEnter = [this] { edtMinPmtPctEnter(); };
    edtBalance->OnContextPopup
        = [this](QPoint mousePos, bool &Handled) { edtBalanceContextPopup(mousePos, Handled); };
    edtAPR->OnContextPopup
        = [this](QPoint mousePos, bool &Handled) { edtAPRContextPopup(mousePos, Handled); };
    edtMinPmtPct->OnContextPopup
        = [this](QPoint mousePos, bool &Handled) { edtMinPmtPctContextPopup(mousePos, Handled); };

    using namespace std::placeholders;
    trkBalance->OnChange = [this] { trkBalanceChange(); };
    trkBalance->OnDrawTick
        = std::bind(&TfmeMinimumPayment::trkBalanceDrawTick, this, _1, _2, _3, _4);
    trkBalance->OnDrawTrack = std::bind(&TfmeMinimumPayment::trkBalanceDrawTrack, this, _1, _2, _3);
    trkBalance->OnKeyDown = [this](QKeyEvent *) { trkBalanceKeyDown(); };
    trkBalance->OnKeyUp = [this](QKeyEvent *) { trkBalanceKeyUp(); };
    trkBalance->OnMouseDown = [this](QMouseEvent *) { trkBalanceMouseDown(); };
    trkBalance->OnMouseUp = [this](QMouseEvent *) { trkBalanceMouseUp(); };

    trkAPR->OnChange = [this] { trkAPRChange(); };
    trkAPR->OnDrawTick = std::bind(&TfmeMinimumPayment::trkAPRDrawTick, this, _1, _2, _3, _4);
    trkAPR->OnDrawTrack = std::bind(&TfmeMinimumPayment::trkAPRDrawTrack, this, _1, _2, _3);
    trkAPR->OnKeyDown = [this](QKeyEvent *) { trkAPRKeyDown(); };
    trkAPR->OnKeyUp = [this](QKeyEvent *) { trkAPRKeyUp(); };
    trkAPR->OnMouseDown = [this](QMouseEvent *) { trkAPRMouseDown(); };
    trkAPR->OnMouseUp = [this](QMouseEvent *) { trkAPRMouseUp(); };

    trkMinPmtPct->OnChange = [this] { trkMinPmtPctChange(); };
    trkMinPmtPct->OnDrawTick
        = std::bind(&TfmeMinimumPayment::trkMinPmtPctDrawTick, this, _1, _2, _3, _4);
    trkMinPmtPct->OnDrawTrack
        = std::bind(&TfmeMinimumPayment::trkMinPmtPctDrawTrack, this, _1, _2, _3);
    trkMinPmtPct->OnKeyDown = [this](QKeyEvent *) { trkMinPmtPctKeyDown(); };
    trkMinPmtPct->OnKeyUp = [this](QKeyEvent *) { trkMinPmtPctKeyUp(); };
    trkMinPmtPct->OnMouseDown = [this](QMouseEvent *) { trkMinPmtPctMouseDown(); };
    trkMinPmtPct->OnMouseUp = [this](QMouseEvent *) { trkMinPmtPctMouseUp(); };

    connect(cbxConstantPayment, &QCheckBox::toggled, this,
        [this] { Application::guard([this] { cbxConstantPaymentClick(); }); });
    connect(RzBitBtn1, &QPushButton::clicked, this,
        [this] { Application::guard([this] { RzBitBtn1Click(); }); });
    // Resize events from the two panels and the grid reach eventFilter, which lays them out.
    RzPanel2->installEventFilter(this);
    RzPanel1->installEventFilter(this);
    RzDBGrid1->installEventFilter(this);
}

void TfmeMinimumPayment::buildPropertyStore()
{
    // Each input's value comes before its bar's position. While the balance and
    // the rate are applied the percentage is still the designed one, so a floor
    // above it is not the user's doing and is corrected silently; the stored
    // percentage then gets its own range check.
    for (const InputLink &input : FInputs) {
        NumericEdit *edit = input.link.Edit();
        TrackBar *bar = input.link.Bar();
        const bool quiet = !input.keepsFloor;
        // The edit's setter runs with FQuietFloor set for the balance and the rate only. A floor
        // raised by a stored balance or rate therefore lifts the percentage silently during
        // loading. The rollback restores the flag when the setter returns.
        RzPropertyStore1.AddFloat(
            edit->objectName(), QStringLiteral("Value"), [edit] { return double(edit->Value()); },
            [this, edit, quiet](double value) {
                const QScopedValueRollback<bool> rollback(FQuietFloor, quiet);
                edit->SetValue(value);
            });
        RzPropertyStore1.AddInteger(
            bar->objectName(), QStringLiteral("Position"), [bar] { return bar->Position(); },
            [this, &input, quiet](int position) {
                const QScopedValueRollback<bool> rollback(FQuietFloor, quiet);
                loadPosition(input, position);
            });
    }
    RzPropertyStore1.AddInteger(
        QStringLiteral("rgpExtraMoney"), QStringLiteral("ItemIndex"),
        [this] { return ExtraMoneyIndex(); }, [this](int index) { SetExtraMoneyIndex(index); });
    RzPropertyStore1.AddBool(
        QStringLiteral("cbxConstantPayment"), QStringLiteral("Checked"),
        [this] { return cbxConstantPayment->isChecked(); },
        [this](bool checked) { cbxConstantPayment->setChecked(checked); });
    // Init reads these four tags back after Load.
    for (QLabel *label : { lblPPHeight, lblPPLeft, lblPPTop, lblPPWidth }) {
        RzPropertyStore1.AddInteger(
            label->objectName(), QStringLiteral("Tag"), [this, label] { return LabelTag(label); },
            [this, label](int tag) { SetLabelTag(label, tag); });
    }
}

void TfmeMinimumPayment::loadPosition(const InputLink &input, int position)
{
    // Older files can hold a bar position that disagrees with the value stored
    // beside it (the balance bar once took the balance itself). The stored
    // value is what the user last had, and its bar already follows it.
    if (FSettings.ValueExists(kSection, input.editKey) && position != input.link.PositionOfEdit())
        return;
    input.link.Bar()->SetPosition(position);
}

void TfmeMinimumPayment::Init()
{
    // Reset before the first Calculate, which passes it to the schedule as the least monthly
    // payment.
    AbsoluteMinimumPayment = 15.0L;
    ClientDataSet1->Clear();
    Calculate();
    // Loading sets each edit, bar and choice through its handlers, so every stored value
    // recalculates; the Calculate above fills the form when nothing is stored.
    RzPropertyStore1.Load();
    // Read after Load, which has restored the tags.
    PrintPreviewHeight = LabelTag(lblPPHeight);
    PrintPreviewLeft = LabelTag(lblPPLeft);
    PrintPreviewTop = LabelTag(lblPPTop);
    PrintPreviewWidth = LabelTag(lblPPWidth);
}

int TfmeMinimumPayment::LabelTag(const QLabel *label) const
{
    // A missing Tag property gives 0.
    return label->property("Tag").toInt();
}

void TfmeMinimumPayment::SetLabelTag(QLabel *label, int tag)
{
    label->setProperty("Tag", tag);
}

int TfmeMinimumPayment::ExtraMoneyIndex() const
{
    return FExtraMoneyIndex;
}

void TfmeMinimumPayment::SetExtraMoneyIndex(int index)
{
    // A damaged index keeps the present choice rather than leaving none.
    if (index < 0 || index >= FExtraMoneyItems.size() || index == FExtraMoneyIndex)
        return;
    // Checking the button fires toggled, whose handler stores the index and recalculates.
    FExtraMoneyItems[index]->setChecked(true);
}

void TfmeMinimumPayment::Calculate()
{
    // The floor is refreshed first, so the check below uses the present balance and rate.
    UpdateMinPmtPctFloor();
    if (edtMinPmtPct->Value() < edtMinPmtPct->Min()) {
        if (FQuietFloor)
            raisePercentToFloor();
        else
            ShowRangeError(reMinPmtPctTooLow);
        // Re-entrancy: the correction has already run a complete nested
        // Calculate, and queued input (a bar's release) may run another here.
        // The inputs are read only below, so the last run to finish wins.
        QCoreApplication::processEvents();
    }

    // The chosen button's caption is the amount; a caption that is not a whole number gives 0.
    ExtraMoney = FExtraMoneyIndex >= 0 ? FExtraMoneyItems[FExtraMoneyIndex]->text().toInt() : 0;
    ScheduleInputs inputs;
    inputs.Balance = edtBalance->Value();
    inputs.APR = edtAPR->Value();
    inputs.MinPmtPct = edtMinPmtPct->Value();
    inputs.ExtraMoney = ExtraMoney;
    inputs.ConstantPayment = cbxConstantPayment->isChecked();
    inputs.AbsoluteMinimumPayment = AbsoluteMinimumPayment;
    // Built from values read after any correction and its nested Calculate, so this run schedules
    // the corrected inputs.
    Schedule schedule = BuildSchedule(inputs);

    ClientDataSet1->SetRows(std::move(schedule.Rows));
    // MonthlyPayment keeps its last value when no month ran.
    if (schedule.HasMonths)
        MonthlyPayment = schedule.MonthlyPayment;
    // No month ran (balance 0): a zero amount, like the other four values.
    FSummary.MinPmt = schedule.HasMonths ? MonthlyPayment : 0;
    FSummary.TotalInterest = schedule.TotalInterest;
    FSummary.TotalPaid = edtBalance->Value() + schedule.TotalInterest;
    FSummary.Payments = schedule.Months;
    txtMinPmtValue->setText(FormatNumber(FSummary.MinPmt, 2));
    // Sized after the new rows are set, because the rows' total height decides the width.
    SizeNewBalanceColumn();
    if (schedule.Months > 0) {
        // The first row becomes current, which moves the indicator triangle to it.
        RzDBGrid1->setCurrentIndex(ClientDataSet1->index(0, 0));
        RzDBGrid1->scrollToTop();
    }
    txtTotalFinanceChargeValue->setText(FormatNumber(FSummary.TotalInterest, 2));
    txtTotalMoneyPaidValue->setText(FormatNumber(FSummary.TotalPaid, 2));
    txtNumberofPaymentsValue->setText(FormatNumber(FSummary.Payments, 0));
    txtPayoffLength->setText(PayoffText(schedule.Months));
    // Emitted last, after every label shows the new result.
    emit Calculated();
}

void TfmeMinimumPayment::UpdateMinPmtPctFloor()
{
    // The floor becomes the percentage edit's minimum, so the range checks and the too-low
    // correction both use it.
    edtMinPmtPct->SetMin(MinPmtPctFloor(edtBalance->Value(), edtAPR->Value()));
}

void TfmeMinimumPayment::ClearResults()
{
    txtMinPmtValue->setText(QString());
    txtTotalMoneyPaidValue->setText(QString());
    txtTotalFinanceChargeValue->setText(QString());
    txtNumberofPaymentsValue->setText(QString());
    txtPayoffLength->setText(QString());
    ClientDataSet1->Clear();
}

void TfmeMinimumPayment::SizeNewBalanceColumn()
{
    // Decided from the rows' height against the room below the titles rather
    // than from the scroll bar widget, whose range Qt updates only later (and
    // not at all while the frame is hidden).
    const int rowsHeight = RzDBGrid1->verticalHeader()->length();
    int room = RzDBGrid1->height() - 2 * RzDBGrid1->frameWidth();
    if (!RzDBGrid1->horizontalHeader()->isHidden())
        room -= RzDBGrid1->horizontalHeader()->sizeHint().height();
    // Example: 150 rows of 18 pixels need 2700 pixels against a few hundred of room, so the scroll
    // bar shows and New Balance narrows to 93; a short schedule gets 110.
    RzDBGrid1->setColumnWidth(kNewBalanceColumn, rowsHeight > room ? 93 : 110);
}

void TfmeMinimumPayment::ShowRangeError(TRangeErrorKind kind)
{
    QApplication::beep();
    // The dialog is modal, so the value is clamped only after the user closes it.
    MessageDlg(rangeErrorLine(kind) + QStringLiteral("\r\n") + kAdjusted, mtError, { mbOK }, 0);
    // The kinds come in (too high, too low) pairs, one pair per input.
    NumericEdit *edit = FInputs[kind / 2].link.Edit();
    // Even kinds are the too-high ones. The edit is clamped to the bound it crossed, and that
    // SetValue runs the edit's change handler again.
    const bool tooHigh = kind % 2 == 0;
    edit->SetValue(tooHigh ? edit->Max() : edit->Min());
}

void TfmeMinimumPayment::raisePercentToFloor()
{
    // Setting the value fires the edit's change handler, which runs a complete Calculate nested
    // inside the caller's.
    edtMinPmtPct->SetValue(edtMinPmtPct->Min());
}

void TfmeMinimumPayment::SetDialogHook(MessageDialog::Hook hook)
{
    MessageDialog::SetHook(std::move(hook));
}

int TfmeMinimumPayment::MessageDlg(
    const QString &Msg, TMsgDlgType DlgType, const TMsgDlgButtons &Buttons, int HelpCTX)
{
    // Help contexts have no use in this dialog.
    Q_UNUSED(HelpCTX);
    return MessageDialog::Show(this, Msg, DlgType, Buttons);
}

void TfmeMinimumPayment::inputChange(const InputLink &input)
{
    NumericEdit *edit = input.link.Edit();
    // Only the percentage refreshes its floor here; the balance and the rate refresh it through
    // Calculate.
    if (input.keepsFloor)
        UpdateMinPmtPctFloor();
    // Each correction runs this handler again, nested, for the bound; the
    // outer run then reads the corrected value.
    if (edit->Value() > edit->Max())
        ShowRangeError(input.tooHigh);
    if (edit->Value() < edit->Min())
        ShowRangeError(input.tooLow);
    // The bar is written only after any correction, so it shows the clamped value.
    input.link.WriteBarFromEdit();
    Calculate();
}

void TfmeMinimumPayment::barPress()
{
    // Pressing a bar clears the results; releasing it recalculates once.
    ClearResults();
}

void TfmeMinimumPayment::barRelease()
{
    Calculate();
}

void TfmeMinimumPayment::rgpExtraMoneyClick()
{
    Calculate();
    rgpExtraMoney->update();
}

void TfmeMinimumPayment::cbxConstantPaymentClick()
{
    Calculate();
}

bool TfmeMinimumPayment::eventFilter(QObject *watched, QEvent *event)
{
    // Only resize events are acted on; every event then goes on to the base filter, which does not
    // stop it.
    if (event->type() == QEvent::Resize) {
        Application::guard([this, watched] {
            if (watched == RzPanel2)
                RzPanel2Resize();
            else if (watched == RzPanel1)
                RzPanel1Resize();
            else if (watched == RzDBGrid1)
                RzDBGrid1Resize();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void TfmeMinimumPayment::RzPanel2Resize()
{
    // Integer division truncates toward zero: a narrow frame cuts the inner
    // panel equally on both sides.
    const int left = (RzPanel2->contentsRect().width() - RzPanel1->width()) / 2;
    // The inner panel fills the height below kPanelTop; the title spans the outer panel with 3
    // pixels on each side.
    RzPanel1->setGeometry(left, kPanelTop, RzPanel1->width(), RzPanel2->height() - kPanelTop);
    txtTitle->setGeometry(3, 3, RzPanel2->width() - 6, txtTitle->height());
}

void TfmeMinimumPayment::RzPanel1Resize()
{
    const QRect grid = RzDBGrid1->geometry();
    RzDBGrid1->setGeometry(
        grid.left(), grid.top(), grid.width(), RzPanel1->height() - grid.top() - kGridBottomGap);
    // The print button stays 37 pixels above the panel's bottom, at its designed x.
    RzBitBtn1->move(RzBitBtn1->x(), RzPanel1->height() - kButtonBottomGap);
}

void TfmeMinimumPayment::RzDBGrid1Resize()
{
    SizeNewBalanceColumn();
}
