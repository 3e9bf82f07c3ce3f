#include <benchmark/benchmark.h>

#include "content/city/CityGenerator.h"
#include "content/city/LevelGenerator.h"

using namespace cb::city;

// Building the city happens once per start of the game: it should stay well under the
// loading screen's few seconds.
static void BM_GenerateCity(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CityGenerator::generate(CityGenerator::kDefaultSeed));
}
BENCHMARK(BM_GenerateCity)->Unit(benchmark::kMillisecond);

static void BM_GenerateLevels(benchmark::State& state) {
    const CityLayout& city = layout();
    for (auto _ : state) benchmark::DoNotOptimize(LevelGenerator::generate(city));
}
BENCHMARK(BM_GenerateLevels)->Unit(benchmark::kMillisecond);

// Traffic and the autopilot may ask for routes while driving.
static void BM_PlanRoute(benchmark::State& state) {
    const CityLayout& city = layout();
    const auto& lv = levels();
    std::size_t i = 0;
    for (auto _ : state) {
        const LevelDef& l = lv[i++ % lv.size()];
        benchmark::DoNotOptimize(city.planner->plan(l.startLane, l.dropoff.lane));
    }
}
BENCHMARK(BM_PlanRoute)->Unit(benchmark::kMicrosecond);
