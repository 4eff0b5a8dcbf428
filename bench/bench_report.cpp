// Times the calculator report's longest schedule (3,334 months) through the
// report layer: the layout pass alone, and the whole job into a PDF file.
#include "calculator/Amortization.h"
#include "calculator/ScheduleModel.h"
#include "platform/report/Report.h"
#include "platform/report/ReportLayout.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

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

void BM_LayoutPass3334Months(benchmark::State &state)
{
    LongReport r;
    for (auto _ : state) {
        r.report.Generate();
        benchmark::DoNotOptimize(r.report.PageCount());
    }
    state.counters["pages"] = r.report.PageCount();
}
BENCHMARK(BM_LayoutPass3334Months)->Unit(benchmark::kMillisecond);

void BM_PdfFile3334Months(benchmark::State &state)
{
    LongReport r;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report.pdf"));
    for (auto _ : state)
        r.report.PrintToFile(path);
    state.counters["pages"] = r.report.PageCount();
}
BENCHMARK(BM_PdfFile3334Months)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
