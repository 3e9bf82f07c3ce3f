// The gameplay scene headless, with traffic and pedestrians: its load, one frame while the
// bus drives, a whole level played through the game's buttons, and the memory it takes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <sstream>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "common/PrefKeys.h"
#include "platform/core/World.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/VehicleController.h"
#include "platform/ui/Button.h"

namespace {

using namespace cb;

constexpr float kStep = 1.0f / 60.0f;

std::unique_ptr<Game> quietGame() {
    Game::Options o;
    o.memoryPrefs = true;
    o.logToConsole = false;
    o.logToFile = false;
    return std::make_unique<Game>(o);
}

double maxRssMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Build index 2 from the request to the end of its first frame.
void BM_GameplaySceneLoad(benchmark::State& state) {
    auto game = quietGame();
    World& world = game->world();
    for (auto _ : state) {
        world.loadScene(2);
        world.frame(kStep);  // the load happens at the end of this frame
        world.frame(kStep);  // the scene's first frame
        if (world.activeSceneIndex() != 2) state.SkipWithError("the gameplay scene did not load");
        world.log().clearCapture();
    }
    state.counters["max_rss_MiB"] = maxRssMiB();
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of level 0 with the bus on its way to the pick-up, traffic about it.
void BM_GameplayFrame(benchmark::State& state) {
    auto game = quietGame();
    World& world = game->world();
    world.loadSceneNow(2);
    world.frame(kStep);
    if (GameObject* ok = world.findPath("GameplayCanvas/StartObjectivePanel/Card/OkButton"))
        ok->getComponent<Button>()->click();
    VehicleController* vc = VehicleController::current.get();
    if (!vc) {
        state.SkipWithError("no bus");
        return;
    }
    vc->gameObject().addComponent<Autopilot>().driveTo(
        world.findPath("Levels/Level 0/First Trigger")->transform().position());
    for (int i = 0; i < 120; ++i) world.frame(kStep);  // under way, cars spawned
    long frames = 0;
    for (auto _ : state) {
        world.frame(kStep);
        if (++frames % 600 == 0) world.log().clearCapture();
    }
    state.counters["bus_kmh"] = vc->speed();
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond)->Iterations(1500);

// A whole level, start objective to completion panel, as fast as one core plays it; at 60
// frames a game second and at 25 (two physics steps a frame).
void BM_LevelGameTimePerWallSecond(benchmark::State& state) {
    auto game = quietGame();
    World& world = game->world();
    std::ostringstream out;
    Autoplay autoplay(world, out);
    autoplay.frameStep = 1.0f / static_cast<float>(state.range(1));  // frames a game second
    double gameSeconds = 0;
    int completed = 0;
    for (auto _ : state) {
        const Autoplay::Result r = autoplay.playLevel(static_cast<int>(state.range(0)));
        gameSeconds += r.seconds;
        completed += r.completed ? 1 : 0;
    }
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    // Game seconds per wall second: the counter divided by the run's time.
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["completed"] = completed;
    state.counters["max_rss_MiB"] = maxRssMiB();
}
BENCHMARK(BM_LevelGameTimePerWallSecond)->Args({0, 60})->Args({5, 60})->Args({0, 25})->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
