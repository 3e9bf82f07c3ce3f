/*
 * Benchmarks of a frame of the city's traffic, with and without walkers, and of two pieces of
 * crowd setup: a path across the walk grid and the construction of a CrowdSystem. The two frame
 * benchmarks each build a Street, which fills a world and runs it in before the timed loop steps
 * that world by 0.02 s at a time. The other two need no world and read the city layout directly.
 * Counters report how many cars, walkers, corners or crossings a timing stands for.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "content/city/CityGenerator.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/crowd/CrowdSystem.h"
#include "platform/nav/NavGrid.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficSystem.h"

using namespace cb;

namespace {
// The city with 40 cars round a bus in the middle of town and 100 walkers, settled for a
// few seconds so the cars are spread out and moving.
struct Street {
    // Declared before the world, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the store outlives the world.
    MemoryPreferenceStore prefs;
    World world{prefs, 7};
    TrafficSystem* traffic = nullptr;
    CrowdSystem* crowd = nullptr;
    explicit Street(bool withCrowd) {
        const city::CityLayout& c = city::layout();
        traffic = &world.addModule(
            std::make_unique<TrafficSystem>(LaneNetwork::fromLanes(c.lanes->lanes()), 3));
        GameObject& bus = world.createObject("Bus");
        bus.addComponent<RigidBody>();
        const glm::vec2 at = c.lanes->lane(0).points.front();
        bus.transform().setPosition({at.x, 0, at.y});
        traffic->setPlayer(&bus);
        traffic->setCount(40);
        if (withCrowd) {
            crowd = &world.addModule(std::make_unique<CrowdSystem>(c.walkPaths, 5));
            crowd->setPlayer(&bus);
            // Walkers still to be placed. Areas of 60, 30 and 50 would get 60, 30 and 10, and the
            // loop then stops; small areas can leave the total below 100.
            int left = 100;
            for (const auto& area : c.pedestrianAreas) {
                if (left <= 0) break;
                auto& g = world.createObject("Area").addComponent<PopulationGenerator>();
                crowd->attach(g, area.path);
                g.population = std::min(left, area.population);
                left -= g.population;
                g.generateAll();
            }
        }
        // 150 frames of 0.02 s make 3 simulated seconds.
        for (int i = 0; i < 150; ++i) world.frame(0.02f);
    }
};
}  // namespace

// One 1/50 s frame of traffic and crowd: the budget is well under 0.5 ms.
static void BM_TrafficAndCrowdFrame(benchmark::State& state) {
    Street s(true);
    for (auto _ : state) s.world.frame(0.02f);
    state.counters["cars"] = static_cast<double>(s.traffic->carCount());
    state.counters["walkers"] = static_cast<double>(s.crowd->pedestrianCount());
}
BENCHMARK(BM_TrafficAndCrowdFrame)->Unit(benchmark::kMicrosecond);

static void BM_TrafficFrame(benchmark::State& state) {
    Street s(false);
    for (auto _ : state) s.world.frame(0.02f);
    state.counters["cars"] = static_cast<double>(s.traffic->carCount());
}
BENCHMARK(BM_TrafficFrame)->Unit(benchmark::kMicrosecond);

// A walker's way across the whole city over its walk grid (once per agent, at scene start).
static void BM_NavPathAcrossCity(benchmark::State& state) {
    const city::WalkGrid& w = city::layout().walkGrid;
    // Cells are stored row by row along x: with a width of 100, x = 5 and z = 2 read cell 205.
    NavGrid grid(w.origin, w.cellSize, w.width, w.height, [&](int x, int z) {
        return w.cells[static_cast<std::size_t>(z * w.width + x)] == city::WalkCell::Walkable;
    });
    const glm::vec2 from = w.origin + glm::vec2(30.0f),
                    to = w.origin + glm::vec2(w.cellSize * w.width) - 30.0f;
    std::size_t corners = 0;
    for (auto _ : state) {
        const auto path = grid.findPath(from, to);
        corners = path.size();
        // Keeps the compiler from dropping a search whose result is otherwise barely used.
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_NavPathAcrossCity)->Unit(benchmark::kMillisecond);

static void BM_CityCrossings(benchmark::State& state) {
    std::size_t n = 0;
    // The layout's paths go into a new CrowdSystem on each pass, so its construction is part of
    // the time measured.
    for (auto _ : state) n = CrowdSystem(city::layout().walkPaths).crossingCount();
    state.counters["crossings"] = static_cast<double>(n);
}
BENCHMARK(BM_CityCrossings)->Unit(benchmark::kMillisecond);
