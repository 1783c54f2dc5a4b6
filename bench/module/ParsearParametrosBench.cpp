// The extra-parameter tokeniser on texts of growing length: the time per
// character stays flat (the work is linear in the text).

#include "module/ParsearParametros.h"

#include <benchmark/benchmark.h>

namespace {

QString Parameters(qsizetype length)
{
    QString text;
    for (int i = 0; text.size() < length; ++i)
        text += i % 7 == 0 ? QStringLiteral("\"AND c = %1\" ").arg(i) : QStringLiteral("w%1 ").arg(i);
    return text.left(length);
}

void BM_ParsearParametros(benchmark::State& state)
{
    const QString text = Parameters(state.range(0));
    for (auto _ : state) {
        QString hpv = text;
        ParsearParametros(hpv);
        benchmark::DoNotOptimize(hpv);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_ParsearParametros)->Arg(32767)->Arg(400000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
