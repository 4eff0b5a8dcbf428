// Times the report preview on the calculator report's longest schedule as
// the program shows it (3,334 months, 81 pages, LongReport.h):
// - scrolling the page view from the first page to the last at 100 %, each
//   page painted when it comes into sight (median and slowest page);
// - painting one page at 100 % alone;
// - a first search through every page;
// - opening the preview: window, print job and the first page on screen.
// A run that paints nothing, or another report, fails rather than times.
#include "LongReport.h"
#include "QtBenchmarkMain.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportPreviewForm.h"
#include "platform/report/ReportTextSearch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the job of `r`; false, with the benchmark failed, when the report is
// not the one the program shows.
bool generate(benchmark::State &state, LongReport &r)
{
    r.report.Generate();
    const QString mismatch = r.Mismatch();
    if (mismatch.isEmpty())
        return true;
    state.SkipWithError(qPrintable(mismatch));
    return false;
}

// Scrolls `view` from its first page to its last, each page brought to the
// top and painted at once, and adds each step's time to `perPage`. Returns
// what went wrong: a page in sight that was not painted.
QString scrollEveryPage(ReportPageView &view, std::vector<double> &perPage)
{
    view.PagesChanged(); // nothing painted yet
    view.GoToPage(0);
    const int before = view.PagesPainted();
    for (int page = 0; page < view.PageCount(); ++page) {
        QElapsedTimer clock;
        clock.start();
        view.GoToPage(page);
        view.viewport()->repaint();
        perPage.push_back(clock.nsecsElapsed() / 1e6);
        // Pages 0 to `page` have all come into sight by now.
        if (view.PagesPainted() - before < page + 1) {
            return QStringLiteral("page %1 of %2 scrolled through without being painted")
                .arg(page + 1)
                .arg(view.PageCount());
        }
    }
    return {};
}

void BM_ScrollEveryPageAt100Percent(benchmark::State &state)
{
    LongReport r;
    if (!generate(state, r))
        return;
    ReportPageView view(r.report);
    view.resize(900, 700);
    view.show();
    // Until the window is exposed, repaint() paints nothing at all.
    if (!QTest::qWaitForWindowExposed(&view)) {
        state.SkipWithError("the page view's window was never exposed");
        return;
    }
    view.SetZoomPercentage(100);
    std::vector<double> perPage;
    for (auto _ : state) {
        const QString failure = scrollEveryPage(view, perPage);
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            break;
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
    if (!generate(state, r))
        return;
    const int page = int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportPageView::RenderPage(r.report, page, 96));
}
// The title page with the pie, a schedule page, and the last page.
BENCHMARK(BM_PaintOnePageAt100Percent)
    ->Arg(0)
    ->Arg(1)
    ->Arg(LongReport::Pages - 1)
    ->Unit(benchmark::kMillisecond);

void BM_SearchEveryPage(benchmark::State &state)
{
    LongReport r;
    if (!generate(state, r))
        return;
    for (auto _ : state) {
        ReportTextSearch search; // reads every page's texts anew
        search.Find(r.report, QStringLiteral("185"));
        if (search.Matches().empty()) {
            state.SkipWithError("the search found nothing");
            break;
        }
    }
}
// A first search, the texts of all 81 pages read.
BENCHMARK(BM_SearchEveryPage)->Unit(benchmark::kMillisecond);

void BM_OpenPreviewToFirstPage(benchmark::State &state)
{
    LongReport r;
    for (auto _ : state) {
        ReportPreviewForm form(r.report);
        form.resize(914, 800);
        form.show();
        const bool exposed = QTest::qWaitForWindowExposed(&form);
        // The view may have painted the last job's pages meanwhile.
        const int before = form.PageView()->PagesPainted();
        form.Rerender();
        form.PageView()->viewport()->repaint();
        const int painted = form.PageView()->PagesPainted() - before;
        state.PauseTiming();
        form.close();
        QCoreApplication::processEvents();
        QString failure = r.Mismatch();
        if (!exposed)
            failure = QStringLiteral("the preview window was never exposed");
        else if (painted == 0)
            failure = QStringLiteral("the preview opened without painting its first page");
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            break;
        }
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
