#pragma once

#include "calculator/Amortization.h"
#include "calculator/ScheduleModel.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"

// The calculator report over its longest schedule: 50,000 at 0 % with a 0 %
// minimum percentage, paid at the 15.00 floor, 3,334 months on 85 pages.
struct LongReport
{
    LongReport()
    {
        ScheduleInputs in;
        in.Balance = 50000;
        in.APR = 0;
        in.MinPmtPct = 0;
        model.SetRows(BuildSchedule(in).Rows);
        ReportLayout::Load(report, QStringLiteral(":/reports/Report1.json"));
        report.DBPipeline(QStringLiteral("ppDBPipeline1"))
            ->SetModel(&model, ScheduleModel::ValueRole);
        report.JITPipelineNamed(QStringLiteral("ppJITPipeline1"))->OnGetFieldValue
            = [](const QString &name, QVariant &value) {
                  if (name == QLatin1String("Title"))
                      value = QStringLiteral("Minimum Payment Calculator");
              };
    }
    ScheduleModel model;
    Report report;
};
