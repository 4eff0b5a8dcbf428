// The "10-20-70 Budget" sheet: a one-page handout printed through a modal
// preview. Its layout is data (forms/reports/rpt102070Budget.json); only the
// copyright line is filled in, each time the footer prints. The preview's size
// and place live in the F102070* fields and in section "102070", whose "Left"
// key holds the top edge and "Top" key the left edge; this file alone reads
// and writes that section.

#include "platform/report/PreviewGeometry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPreviewForm.h"
#include "shell/ApplicationInfo.h"
#include "shell/TdmPenwick.h"
#include "shell/TfmMain.h"

namespace {

// The layout comes from the program's Qt resources, and the sheet's bands and elements are found
// by name in it after loading.
const QString kLayout = QStringLiteral(":/reports/rpt102070Budget.json");
const QString kSection = QStringLiteral("102070");

} // namespace

// Builds the report, loads its layout, hooks the handlers and wraps it in a preview.
// act102070BudgetExecute dereferences rpt102070BudgetPreview, so this must run first.
void TfmMain::createBudgetSheet()
{
    rpt102070Budget = std::make_unique<Report>();
    ReportLayout::Load(*rpt102070Budget, kLayout);
    if (ReportBand *footer = rpt102070Budget->Band(QStringLiteral("ppFooterBand1")))
        footer->OnBeforePrint = [this] { ppFooterBand1BeforePrint(); };
    // Runs at every print and puts all four stored values on the preview form, including the width
    // and height that the create handler leaves alone.
    rpt102070Budget->OnBeforePrint = [this] { rpt102070BudgetBeforePrint(); };
    // The preview is built over the report already loaded, so it has to follow Load.
    rpt102070BudgetPreview = std::make_unique<ReportPreview>(*rpt102070Budget);
    rpt102070BudgetPreview->OnPreviewFormCreate = [this] { rpt102070BudgetPreviewFormCreate(); };
    rpt102070BudgetPreview->OnPreviewFormClose = [this] { rpt102070BudgetPreviewFormClose(); };
}

PreviewGeometry TfmMain::budgetPreviewGeometry()
{
    return PreviewGeometry(F102070Left, F102070Top, F102070Width, F102070Height);
}

void TfmMain::readBudgetPreviewGeometry()
{
    IniFile &ini = m_dataModule.RzRegIniFile1;
    F102070Height = ini.ReadInteger(kSection, QStringLiteral("Height"), 800);
    F102070Width = ini.ReadInteger(kSection, QStringLiteral("Width"), 914);
    // The write below crosses the same two keys, so a save and then a read give each field back
    // its own value: F102070Top 30 is stored under "Left" and read back into F102070Top.
    F102070Top = ini.ReadInteger(kSection, QStringLiteral("Left"), 10);
    F102070Left = ini.ReadInteger(kSection, QStringLiteral("Top"), 10);
}

void TfmMain::writeBudgetPreviewGeometry()
{
    IniFile &ini = m_dataModule.RzRegIniFile1;
    ini.WriteInteger(kSection, QStringLiteral("Height"), F102070Height);
    ini.WriteInteger(kSection, QStringLiteral("Width"), F102070Width);
    ini.WriteInteger(kSection, QStringLiteral("Left"), F102070Top);
    ini.WriteInteger(kSection, QStringLiteral("Top"), F102070Left);
}

// Puts the work area back on the splash page before Print opens the preview. The create, print and
// close handlers below run from inside that call.
void TfmMain::act102070BudgetExecute()
{
    SetSplashScreen();
    rpt102070BudgetPreview->Print();
}

// Runs when the preview form is made; with no form there is nothing to set up.
void TfmMain::rpt102070BudgetPreviewFormCreate()
{
    ReportPreviewForm *form = rpt102070BudgetPreview->PreviewForm();
    if (!form)
        return;
    // The report's zoom settings reach the form only through ApplySettings, so they are set first.
    rpt102070Budget->PreviewFormSettings.ZoomPercentage = 100;
    rpt102070Budget->PreviewFormSettings.Zoom = ReportPreviewSettings::zsPercentage;
    form->ApplySettings();
    form->setWindowTitle(QStringLiteral("10-20-70 Budget"));
    // Only the position is set here; the size comes from the report's before-print handler.
    form->SetTop(F102070Top);
    form->SetLeft(F102070Left);
    form->RemoveMinimizeButton();
    form->RemoveMaximizeButton();
}

void TfmMain::rpt102070BudgetBeforePrint()
{
    if (ReportPreviewForm *form = rpt102070BudgetPreview->PreviewForm())
        budgetPreviewGeometry().ApplyTo(*form);
}

// Takes the form's final geometry through PreviewGeometry and then stores the fields in section
// "102070", so the next readBudgetPreviewGeometry starts from there.
void TfmMain::rpt102070BudgetPreviewFormClose()
{
    ReportPreviewForm *form = rpt102070BudgetPreview->PreviewForm();
    if (!form)
        return;
    budgetPreviewGeometry().CaptureFrom(*form);
    writeBudgetPreviewGeometry();
}

void TfmMain::ppFooterBand1BeforePrint()
{
    // The label is looked up by name at each footer print. If the layout has no ppLabel5, the
    // footer prints with the caption the layout gives it.
    if (ReportElement *copyright = rpt102070Budget->Element(QStringLiteral("ppLabel5")))
        copyright->Caption = TAppInfo::Copyright();
}
