// The game's own driving frame drawn offscreen at 1280x720 and finished, over the same few
// seconds of level play in every run (fixed frame step, autopilot): CPU time per frame over
// all threads (the GL driver's included) and wall time per frame. Drawing is what a window
// pays for; the simulation steps between the frames are counted too, as they are small.
// Run with LP_NUM_THREADS=2 for a two-core figure.
#include <time.h>

#include <chrono>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "app/Game.h"
#include "platform/core/World.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/VehicleController.h"
#include "platform/render/GlContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "common/PrefKeys.h"

namespace {

using namespace cb;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrames = 240;  // four seconds of driving, the same ones in every iteration

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Mode and level by the arguments: the bus set off towards the pick-up, traffic about it.
void BM_DrivingFrame(benchmark::State& state) {
    const int mode = int(state.range(0));
    GlContextOptions options;
    options.width = 1280;
    options.height = 720;
    options.hidden = true;
    options.vsync = false;
    options.resizable = false;
    std::string error;
    auto context = GlContext::create(options, error);
    if (!context) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    double cpu = 0, wall = 0;
    long frames = 0;
    std::size_t triangles = 0, shadowTriangles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Game::Options o;
        o.memoryPrefs = true;
        o.logToConsole = false;
        o.logToFile = false;
        auto game = std::make_unique<Game>(o);
        World& world = game->world();
        world.prefs().setInt(keys::ModeToPlay, mode);
        world.prefs().setInt(keys::LevelToPlay, mode * 10 + 1);
        world.loadSceneNow(2);
        world.frame(kStep);
        if (GameObject* ok = world.findPath("GameplayCanvas/StartObjectivePanel/Card/OkButton"))
            ok->getComponent<Button>()->click();
        VehicleController* vc = VehicleController::current.get();
        GameObject* trigger = world.findPath("Levels/Level " + std::to_string(mode * 10 + 1) + "/First Trigger");
        if (!vc || !trigger) {
            state.SkipWithError("no bus or no pick-up");
            return;
        }
        vc->gameObject().addComponent<Autopilot>().driveTo(trigger->transform().position());
        for (int i = 0; i < 60; ++i) world.frame(kStep);
        context->makeCurrent();
        auto render = RenderSystem::create(*context, error);
        if (!render) {
            state.SkipWithError(("no renderer: " + error).c_str());
            return;
        }
        // Shaders compiled and meshes uploaded before the clock starts.
        render->draw(world, context->drawableSize());
        glFinish();
        state.ResumeTiming();
        const double c0 = processCpuSeconds();
        const auto w0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            world.frame(kStep);
            render->draw(world, context->drawableSize());
            glFinish();
        }
        cpu += processCpuSeconds() - c0;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        frames += kFrames;
        triangles = render->stats().triangles;
        shadowTriangles = render->stats().shadowTriangles;
        state.PauseTiming();
        render.reset();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["cpu_ms_frame"] = 1000.0 * cpu / double(frames);
    state.counters["wall_ms_frame"] = 1000.0 * wall / double(frames);
    state.counters["tris"] = double(triangles);
    state.counters["shadow_tris"] = double(shadowTriangles);
}
BENCHMARK(BM_DrivingFrame)->ArgName("mode")->DenseRange(0, 3)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
