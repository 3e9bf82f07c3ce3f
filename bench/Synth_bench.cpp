#include <benchmark/benchmark.h>

#include "platform/audio/Synth.h"

// Start-up cost of every sound and music loop; the target is well under a second.
static void BM_SynthAll(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cb::Synth::all());
}
BENCHMARK(BM_SynthAll)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_SynthEngine(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cb::Synth::engine());
}
BENCHMARK(BM_SynthEngine)->Unit(benchmark::kMillisecond);
