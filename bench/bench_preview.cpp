// Times the report preview on the calculator report's longest schedule
// (3,334 months, 85 pages):
// - scrolling the page view from the first page to the last at 100 %, each
//   page painted when it comes into sight (median and slowest page);
// - painting one page at 100 % alone;
// - a first search through every page;
// - opening the preview: window, print job and the first page on screen.
#include "LongReport.h"
#include "QtBenchmarkMain.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/report/ReportTextSearch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ScrollEveryPageAt100Percent(benchmark::State &state)
{
    LongReport r;
    r.report.Generate();
    ReportPageView view(r.report);
    view.resize(900, 700);
    view.show();
    // The first paint waits for the window to be exposed.
    for (int i = 0; i < 50 && !view.windowHandle()->isExposed(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    view.SetZoomPercentage(100);
    std::vector<double> perPage;
    for (auto _ : state) {
        view.PagesChanged(); // nothing painted yet
        view.GoToPage(0);
        for (int page = 0; page < view.PageCount(); ++page) {
            QElapsedTimer clock;
            clock.start();
            view.GoToPage(page);
            view.viewport()->repaint();
            perPage.push_back(clock.nsecsElapsed() / 1e6);
        }
    }
    state.counters["pages"] = view.PageCount();
    state.counters["painted"] = view.PagesPainted();
    state.counters["median_ms"] = median(perPage);
    state.counters["slowest_ms"] = *std::max_element(perPage.begin(), perPage.end());
}
BENCHMARK(BM_ScrollEveryPageAt100Percent)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PaintOnePageAt100Percent(benchmark::State &state)
{
    LongReport r;
    r.report.Generate();
    const int page = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportPageView::RenderPage(r.report, page, 96));
}
BENCHMARK(BM_PaintOnePageAt100Percent)->Arg(0)->Arg(1)->Arg(84)->Unit(benchmark::kMillisecond);

void BM_SearchEveryPage(benchmark::State &state)
{
    LongReport r;
    r.report.Generate();
    for (auto _ : state) {
        ReportTextSearch search; // reads every page's texts anew
        search.Find(r.report, QStringLiteral("185"));
        benchmark::DoNotOptimize(search.Matches().size());
    }
}
// A first search, the texts of all 85 pages read at 100 % on a 96-dpi screen.
BENCHMARK(BM_SearchEveryPage)->Unit(benchmark::kMillisecond);

void BM_OpenPreviewToFirstPage(benchmark::State &state)
{
    LongReport r;
    for (auto _ : state) {
        ReportPreviewForm form(r.report);
        form.resize(914, 800);
        form.show();
        for (int i = 0; i < 50 && !form.windowHandle()->isExposed(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        form.Rerender();
        form.PageView()->viewport()->repaint();
        state.PauseTiming();
        form.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = r.report.PageCount();
}
// Opening includes the 3,334-month print job.
BENCHMARK(BM_OpenPreviewToFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunQtBenchmarks(argc, argv);
}
