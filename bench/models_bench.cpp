// Building the vehicle and people meshes happens while a scene loads: keep it well under a
// frame for the whole fleet.
#include <benchmark/benchmark.h>

#include "content/models/BusBuilder.h"
#include "content/models/BusMeshes.h"
#include "content/models/CarMeshes.h"
#include "content/models/PersonMeshes.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"

using namespace cb;
using namespace cb::models;

static void BM_BuildFourBusMeshes(benchmark::State& state) {
    for (auto _ : state)
        for (int n = 0; n < 4; ++n) benchmark::DoNotOptimize(BusMeshes::build(n));
}
BENCHMARK(BM_BuildFourBusMeshes)->Unit(benchmark::kMicrosecond);

static void BM_BuildAllCarMeshes(benchmark::State& state) {
    for (auto _ : state)
        for (int v = 0; v < kCarVariants; ++v)
            for (int c = 0; c < kCarColours; ++c) benchmark::DoNotOptimize(CarMeshes::build(v, c));
}
BENCHMARK(BM_BuildAllCarMeshes)->Unit(benchmark::kMicrosecond);

static void BM_BuildHundredPeople(benchmark::State& state) {
    for (auto _ : state)
        for (std::uint32_t s = 0; s < 100; ++s) benchmark::DoNotOptimize(PersonMeshes::build(s));
}
BENCHMARK(BM_BuildHundredPeople)->Unit(benchmark::kMicrosecond);

// Objects and components of one bus once its meshes are cached: what a scene pays per bus.
static void BM_BusHierarchy(benchmark::State& state) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    BusMeshes::forBus(0);
    for (auto _ : state) {
        GameObject& bus = buildBus(world, 0, nullptr);
        state.PauseTiming();
        world.destroy(bus);
        world.frame(1 / 60.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BusHierarchy)->Unit(benchmark::kMicrosecond);
