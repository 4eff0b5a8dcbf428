#pragma once

#include "calculator/ScheduleModel.h"
#include "calculator/TfmeMinimumPayment.h"
#include "platform/report/Report.h"
#include "platform/report/ReportElement.h"
#include "platform/report/ReportMargins.h"
#include "platform/settings/IniFile.h"
#include "platform/widgets/NumericEdit.h"

#include <QLabel>
#include <QTemporaryDir>

// The calculator report over its longest schedule, the one the program shows:
// the calculator frame itself, set to 50,000 at 0 % with a 0 % minimum
// percentage (paid at the 15.00 floor, 3,334 months), prints it, so the title
// band (legend, pie with its Balance and Interest points) and the footer are
// the program's own. The margins are those of a machine without a printer
// (the PDF device's, on the report's Letter paper) whatever printers this one
// has, so the job has 81 pages everywhere.
struct LongReport
{
    static constexpr int Months = 3334;
    static constexpr int Pages = 81;

    LongReport()
    {
        SetPrinterMeasuring(PdfDeviceMeasures);
        TfmeMinimumPayment::SetDialogHook(
            [this](QWidget *, const QString &message, TMsgDlgType, const TMsgDlgButtons &) {
                Problem = message;
                return int(mrOk);
            });
        frame.Init();
        frame.edtBalance->SetValue(50000);
        frame.edtAPR->SetValue(0);
        frame.edtMinPmtPct->SetValue(0);
        TfmeMinimumPayment::SetDialogHook({});
        // As the Print button does: every job reloads the stored inputs.
        frame.RzPropertyStore1.Save();
        // What the preview's opening does before its first job; without a
        // preview window it stops after the printer's margins.
        frame.Report1PreviewFormCreate();
    }

    ~LongReport() { SetPrinterMeasuring({}); }
    LongReport(const LongReport &) = delete;
    LongReport &operator=(const LongReport &) = delete;

    // Empty when the report is the one described above after a job;
    // otherwise what differs.
    QString Mismatch() const
    {
        if (!Problem.isEmpty())
            return QStringLiteral("the calculator objected: ") + Problem;
        if (frame.ClientDataSet1->rowCount() != Months)
            return QStringLiteral("%1 months, not %2")
                .arg(frame.ClientDataSet1->rowCount())
                .arg(Months);
        const ReportElement *pie = report.Element(QStringLiteral("ppDPTeeChart1"));
        if (!pie || pie->Chart.Series1.Points.size() != 2)
            return QStringLiteral("the pie lacks its two points, Balance and Interest");
        if (report.PageCount() != Pages)
            return QStringLiteral("%1 pages, not %2").arg(report.PageCount()).arg(Pages);
        return {};
    }

    QTemporaryDir folder;
    IniFile settings { folder.filePath(QStringLiteral("penwick.ini")) };
    TfmeMinimumPayment frame { settings };
    Report &report = *frame.Report1;
    QString Problem; // a message the calculator showed while being set up
};
