// Times the calculator's longest schedules, built and handed to the grid's
// model, which is what one recalculation costs apart from painting.
#include "calculator/Amortization.h"
#include "calculator/ScheduleModel.h"

#include <benchmark/benchmark.h>

namespace {

// Each round builds the schedule anew and moves its rows into one model, so both the build and the
// model's takeover are timed; a length other than `months` fails the benchmark instead of timing
// another schedule.
void runSchedule(benchmark::State &state, const ScheduleInputs &in, std::size_t months)
{
    ScheduleModel model;
    for (auto _ : state) {
        Schedule schedule = BuildSchedule(in);
        if (schedule.Rows.size() != months) {
            state.SkipWithError("unexpected schedule length");
            break;
        }
        model.SetRows(std::move(schedule.Rows));
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_LongestSchedule(benchmark::State &state)
{
    ScheduleInputs in;
    in.Balance = 50000;
    in.APR = 0;
    in.MinPmtPct = 0;
    // At 0 % the payment stays at the 15.00 floor, so 50,000 takes 3,334 months: 3,333 × 15 =
    // 49,995 leaves 5 for the last month.
    runSchedule(state, in, 3334);
}
BENCHMARK(BM_LongestSchedule)->Unit(benchmark::kMillisecond);

void BM_LongestScheduleWithInterest(benchmark::State &state)
{
    ScheduleInputs in;
    in.Balance = 50000;
    in.APR = 35.39L;
    in.MinPmtPct = 3.1L;
    runSchedule(state, in, 3228);
}
BENCHMARK(BM_LongestScheduleWithInterest)->Unit(benchmark::kMillisecond);

void BM_RoundDecimal(benchmark::State &state)
{
    Extended x = 2078.33L * 0.0149167L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RoundDecimal(x, 18, 2));
        // Stepping x by 0.01 each round means no two calls round the same value.
        x += 0.01L;
    }
}
BENCHMARK(BM_RoundDecimal);

} // namespace

// A plain benchmark main, without the QApplication that RunQtBenchmarks sets up.
BENCHMARK_MAIN();
