// Times the login's password check: one PBKDF2 derivation at the full round
// count, which every session connect pays on the way to the first window.
#include "platform/db/PasswordHash.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DeriveAtTheDefaultRounds(benchmark::State &state)
{
    const QByteArray salt = PasswordHash::NewSalt();
    for (auto _ : state)
        benchmark::DoNotOptimize(PasswordHash::Derive(
            QStringLiteral("a login password"), salt, PasswordHash::DefaultIterations));
}
BENCHMARK(BM_DeriveAtTheDefaultRounds)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
