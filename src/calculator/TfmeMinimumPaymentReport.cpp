// The calculator's printed report: Report1 and its handlers, the Print button
// and the preview's set-up and close.
//
// The layout (bands, elements, pipelines) is data in forms/reports/Report1.json.
// The schedule pipeline reads ClientDataSet1's rows; the one-record pipeline
// asks ppJITPipeline1GetFieldValue for the inputs and the summary, which it
// supplies as the numbers of the last calculation, so the report shows what
// the screen shows in every locale. Every print job starts with
// Report1BeforePrint, which reloads the settings, puts the preview window
// back to the stored geometry and prepares the title band.

#include "calculator/ScheduleModel.h"
#include "calculator/TfmeMinimumPayment.h"
#include "platform/app/Exception.h"
#include "platform/report/PreviewGeometry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportMargins.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/widgets/NumericEdit.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QRadioButton>
#include <QVariant>

namespace {

const QString kLayout = QStringLiteral(":/reports/Report1.json");

// The legend swatches' and the pie's colours, and the swatches' outline.
const QColor kBalanceColour(79, 121, 151);
const QColor kInterestColour(179, 8, 14);
const QColor kSwatchOutline(231, 231, 231);

// Geometry the preview is given when it is created; the first print job moves
// it to the stored one.
constexpr int kPreviewWidth = 914;
constexpr int kPreviewHeight = 800;
constexpr int kPreviewLeft = 10;
constexpr int kPreviewTop = 10;

// An element the layout must hold; a missing one is a broken layout file.
ReportElement &element(Report &report, const QString &name)
{
    ReportElement *found = report.Element(name);
    if (!found)
        throw Exception(QStringLiteral("The report layout has no element %1.").arg(name));
    return *found;
}

// The controls of the schedule are disabled for the time of a print and
// enabled at the end however the print ends, every pending disable included.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(ScheduleModel &data)
        : m_data(data)
    {
        m_data.DisableControls();
    }
    ~ControlsDisabled()
    {
        while (m_data.ControlsDisabled())
            m_data.EnableControls();
    }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    ScheduleModel &m_data;
};

} // namespace

void TfmeMinimumPayment::setUpReport()
{
    Report1 = std::make_unique<Report>();
    ReportLayout::Load(*Report1, kLayout);
    if (ModelPipeline *rows = Report1->DBPipeline(QStringLiteral("ppDBPipeline1")))
        rows->SetModel(ClientDataSet1, ScheduleModel::ValueRole);
    if (JITPipeline *values = Report1->JITPipelineNamed(QStringLiteral("ppJITPipeline1"))) {
        values->OnGetFieldValue = [this](const QString &name, QVariant &value) {
            ppJITPipeline1GetFieldValue(name, value);
        };
    }
    if (ReportBand *title = Report1->Band(QStringLiteral("ppTitleBand2")))
        title->OnBeforePrint = [this] { ppTitleBand2BeforePrint(); };
    if (ReportBand *footer = Report1->Band(QStringLiteral("ppFooterBand1")))
        footer->OnBeforePrint = [this] { ppFooterBand1BeforePrint(); };
    Report1->OnBeforePrint = [this] { Report1BeforePrint(); };
    Report1Preview = std::make_unique<ReportPreview>(*Report1);
    Report1Preview->OnPreviewFormCreate = [this] { Report1PreviewFormCreate(); };
    Report1Preview->OnPreviewFormClose = [this] { Report1PreviewFormClose(); };
}

void TfmeMinimumPayment::RzBitBtn1Click()
{
    RzPropertyStore1.Save();
    Report1->Reset();
    {
        // An error inside the print still leaves the grid following its data.
        const ControlsDisabled disabled(*ClientDataSet1);
        Report1Preview->Print();
    }
    txtBalance->setFocus();
}

void TfmeMinimumPayment::Report1PreviewFormCreate()
{
    ApplyPrinterMargins(Report1->PrinterSetup, CurrentPrinterMeasures(Report1->PrinterSetup));

    ReportPreviewForm *form = Report1Preview->PreviewForm();
    if (!form)
        return;
    Report1->PreviewFormSettings.ZoomPercentage = 100;
    Report1->PreviewFormSettings.Zoom = ReportPreviewSettings::zsPercentage;
    form->ApplySettings();
    form->setWindowTitle(QStringLiteral("Minimum Payment Calculator"));
    form->SetWidth(kPreviewWidth);
    form->SetHeight(kPreviewHeight);
    Report1->PreviewFormSettings.Zoom = ReportPreviewSettings::zsPageWidth;
    Report1->PreviewFormSettings.Display = ReportPreviewSettings::pdContinuous;
    form->ApplySettings();
    form->SetLeft(kPreviewLeft);
    form->SetTop(kPreviewTop);
    form->RemoveMinimizeButton();
    form->RemoveMaximizeButton();
}

void TfmeMinimumPayment::Report1PreviewFormClose()
{
    ReportPreviewForm *form = Report1Preview->PreviewForm();
    if (!form)
        return;
    previewGeometry().CaptureFrom(*form);
    SetLabelTag(lblPPHeight, PrintPreviewHeight);
    SetLabelTag(lblPPLeft, PrintPreviewLeft);
    SetLabelTag(lblPPTop, PrintPreviewTop);
    SetLabelTag(lblPPWidth, PrintPreviewWidth);
    RzPropertyStore1.Save();
}

void TfmeMinimumPayment::Report1BeforePrint()
{
    // The values stored by the Print button are the ones in force, so loading
    // them raises no change event and recalculates nothing.
    RzPropertyStore1.Load();
    PrintPreviewHeight = LabelTag(lblPPHeight);
    PrintPreviewLeft = LabelTag(lblPPLeft);
    PrintPreviewTop = LabelTag(lblPPTop);
    PrintPreviewWidth = LabelTag(lblPPWidth);
    prepareTitleBand();
    if (ReportPreviewForm *form = Report1Preview->PreviewForm())
        previewGeometry().ApplyTo(*form);
}

PreviewGeometry TfmeMinimumPayment::previewGeometry()
{
    return PreviewGeometry(
        PrintPreviewLeft, PrintPreviewTop, PrintPreviewWidth, PrintPreviewHeight);
}

void TfmeMinimumPayment::ppJITPipeline1GetFieldValue(const QString &FieldName, QVariant &Value)
{
    if (FieldName == QLatin1String("Title"))
        Value = txtTitle->text();
    else if (FieldName == QLatin1String("Balance"))
        Value = double(edtBalance->Value());
    else if (FieldName == QLatin1String("APR"))
        Value = double(edtAPR->Value());
    else if (FieldName == QLatin1String("MinPmtPct"))
        Value = double(edtMinPmtPct->Value());
    else if (FieldName == QLatin1String("MinPmt"))
        Value = double(FSummary.MinPmt);
    else if (FieldName == QLatin1String("ExtraMoney")) {
        // The items are whole numbers; with none selected the field stays empty.
        const int index = ExtraMoneyIndex();
        if (index >= 0)
            Value = FExtraMoneyItems[index]->text().toInt();
    } else if (FieldName == QLatin1String("ConstantPayment"))
        Value = cbxConstantPayment->isChecked();
    else if (FieldName == QLatin1String("TotalInterestPaid"))
        Value = double(FSummary.TotalInterest);
    else if (FieldName == QLatin1String("TotalMoneyPaid"))
        Value = double(FSummary.TotalPaid);
    else if (FieldName == QLatin1String("NumberOfPayments"))
        Value = FSummary.Payments;
    else if (FieldName == QLatin1String("LengthOfPayoffTime"))
        Value = txtPayoffLength->text();
}

void TfmeMinimumPayment::ppTitleBand2BeforePrint()
{
    prepareTitleBand();
}

void TfmeMinimumPayment::prepareTitleBand()
{
    ReportElement &balanceSwatch = element(*Report1, QStringLiteral("ppShape4"));
    balanceSwatch.BrushColor = kBalanceColour;
    balanceSwatch.PenColor = kSwatchOutline;
    ReportElement &interestSwatch = element(*Report1, QStringLiteral("ppShape5"));
    interestSwatch.BrushColor = kInterestColour;
    interestSwatch.PenColor = kSwatchOutline;
    element(*Report1, QStringLiteral("pplblTitleCopyright")).Visible = false;

    auto &series = element(*Report1, QStringLiteral("ppDPTeeChart1")).Chart.Series1;
    series.Clear();
    series.AddPoint(double(edtBalance->Value()), QStringLiteral("Balance"), kBalanceColour);
    series.AddPoint(double(FSummary.TotalInterest), QStringLiteral("Interest"), kInterestColour);
}

void TfmeMinimumPayment::ppFooterBand1BeforePrint()
{
    const bool firstPage = Report1->AbsolutePageNo() == 1;
    element(*Report1, QStringLiteral("ppSystemVariable1")).Visible = !firstPage;
    element(*Report1, QStringLiteral("ppSystemVariable2")).Visible = !firstPage;
}
