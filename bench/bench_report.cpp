// Times the calculator report's longest schedule (3,334 months) through the
// report layer: the layout pass alone, and the whole job into a PDF file.
#include "LongReport.h"
#include "QtBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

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
    return RunQtBenchmarks(argc, argv);
}
