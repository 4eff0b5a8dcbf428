#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>

// Passes every report on to the display reporter and counts the runs that
// ended in an error (State::SkipWithError).
class ErrorCountingReporter : public benchmark::BenchmarkReporter
{
public:
    explicit ErrorCountingReporter(benchmark::BenchmarkReporter &display)
        : m_display(display)
    {
    }

    bool ReportContext(const Context &context) override { return m_display.ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            m_errors += run.error_occurred ? 1 : 0;
        m_display.ReportRuns(runs);
    }
    void Finalize() override { m_display.Finalize(); }

    int Errors() const { return m_errors; }

private:
    benchmark::BenchmarkReporter &m_display;
    int m_errors = 0;
};

// The main of a benchmark that needs a QApplication: on the offscreen
// platform unless QT_QPA_PLATFORM names another. Exits with 1 when any
// benchmark failed, so a run that measured nothing cannot pass for one that
// did.
inline int RunQtBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The library keeps the default display reporter for the whole run.
    ErrorCountingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.Errors() > 0) {
        std::fprintf(stderr, "%d benchmark run(s) failed\n", reporter.Errors());
        return 1;
    }
    return 0;
}
