// Times the emboldened face made at start-up on the user-interface thread:
// Wine's whole Tahoma, and a crafted glyph of up to 65,535 points, nearly
// all of them one point, whose cost must grow as its size does.
#include "platform/app/EmboldenedFont.h"
#include "platform/app/FontFiles.h"
#include "support/TrueTypeFont.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

void emboldenEachRound(benchmark::State &state, const QByteArray &font)
{
    for (auto _ : state) {
        const QByteArray bold = EmboldenedTrueType(font, SyntheticBoldStrength,
            QStringLiteral("Bench Bold"), QStringLiteral("Bench-Bold"));
        if (bold.isEmpty()) {
            state.SkipWithError("the font was refused");
            return;
        }
        benchmark::DoNotOptimize(bold);
    }
}

void BM_EmboldenTahoma(benchmark::State &state)
{
    QFile file(QString::fromLatin1(FontFiles::Tahoma));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("Wine's Tahoma is not installed");
        return;
    }
    emboldenEachRound(state, file.readAll());
}
BENCHMARK(BM_EmboldenTahoma)->Unit(benchmark::kMillisecond);

void BM_EmboldenRepeatedPoints(benchmark::State &state)
{
    std::vector<QPoint> contour(size_t(state.range(0) - 3), QPoint(100, 100));
    contour.insert(contour.end(), { { 100, 900 }, { 900, 900 }, { 900, 100 } });
    emboldenEachRound(state, TrueTypeFont::Font({ {}, { contour } }));
}
// Linear: four times the points, four times the time.
BENCHMARK(BM_EmboldenRepeatedPoints)->Arg(16'383)->Arg(65'535)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
