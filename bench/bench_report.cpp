// Times the calculator report's longest schedule (3,334 months, 81 pages, as
// the program shows it: LongReport.h) through the report layer: the layout
// pass alone, and the whole job into a PDF file.
#include "LongReport.h"
#include "QtBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

// Fails the benchmark when the last job of `r` is not the program's report.
bool failsAsAnotherReport(benchmark::State &state, const LongReport &r)
{
    const QString mismatch = r.Mismatch();
    if (mismatch.isEmpty())
        return false;
    state.SkipWithError(qPrintable(mismatch));
    return true;
}

void BM_LayoutPass3334Months(benchmark::State &state)
{
    LongReport r;
    for (auto _ : state) {
        r.report.Generate();
        benchmark::DoNotOptimize(r.report.PageCount());
        if (failsAsAnotherReport(state, r))
            break;
    }
    state.counters["pages"] = r.report.PageCount();
}
BENCHMARK(BM_LayoutPass3334Months)->Unit(benchmark::kMillisecond);

void BM_PdfFile3334Months(benchmark::State &state)
{
    LongReport r;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Report.pdf"));
    for (auto _ : state) {
        r.report.PrintToFile(path);
        if (failsAsAnotherReport(state, r))
            break;
    }
    state.counters["pages"] = r.report.PageCount();
}
BENCHMARK(BM_PdfFile3334Months)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
