// The CPU cost of turning a scene into a frame: walking a few thousand objects, finding the
// camera and lights, checking the static groups and collecting the moving meshes, with and
// without drawing the picture.
#include <memory>
#include <string>

#include <time.h>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GlContext.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/StaticGroup.h"

namespace {

using namespace cb;

// A unit cube centred on the origin. Each face gets four vertices of its own, 24 in all with 36
// indices, because vertices shared between faces could not carry each face's flat normal.
MeshData cube(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    MeshData m;
    const glm::vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& f : n) {
        // The helper axis must not be parallel to the face normal: with y on the top and bottom
        // faces the cross product below would be zero.
        glm::vec3 u = std::abs(f.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(f, u);
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (glm::vec2 c : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            Vertex vx;
            // For f = (1, 0, 0), u is (0, 1, 0) and v is (0, 0, 1), so corner (-1, -1) lands at
            // (0.5, -0.5, -0.5).
            vx.position = (f + u * c.x + v * c.y) * 0.5f;
            vx.normal = f;
            vx.r = r, vx.g = g, vx.b = b;
            m.vertices.push_back(vx);
        }
        // Two triangles split along the diagonal from corner 0 to corner 2, wound clockwise as
        // seen from outside; base shifts them to this face's vertices.
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
    }
    return m;
}

// render doubles as the success flag: it stays null if the context or the render system cannot be
// made, and error says why.
struct Fixture {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<World> world;
    MemoryPreferenceStore prefs;
    RenderSystem* render = nullptr;
    std::string error;

    // 40 groups of 60 static boxes, 600 moving boxes, 40 headlights, 20 exhaust pipes.
    Fixture() {
        GlContextOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        context = GlContext::create(o, error);
        if (!context) return;
        world = std::make_unique<World>(prefs);
        auto rs = RenderSystem::create(*context, error);
        if (!rs) return;
        // The plain pointer is taken before the move; from then on the world owns the render
        // system, so this pointer is good only while the world lives.
        render = rs.get();
        world->addModule(std::move(rs));
        auto grey = std::make_shared<MeshData>(cube(180, 180, 190));
        auto red = std::make_shared<MeshData>(cube(200, 40, 40));
        world->createObject("Directional Light").addComponent<Light>();
        GameObject& cam = world->createObject("Main Camera");
        cam.addComponent<Camera>();
        cam.transform().setPosition({0, 8, 40});
        for (int g = 0; g < 40; ++g) {
            GameObject& group = world->createObject("Block" + std::to_string(g));
            group.addComponent<StaticGroup>();
            for (int i = 0; i < 60; ++i) {
                GameObject& o = world->createObject("Box", &group);
                // Groups stand in 8 columns and 5 rows, 30 m apart; boxes fill 6 columns by 10
                // rows inside each. The integer divisions pick the row before the cast: group 9,
                // box 7 gives x = 30 - 120 + 4 = -86 and z = -30 + 3 = -27.
                o.transform().setPosition({float(g % 8) * 30 - 120 + float(i % 6) * 4, 1, float(g / 8) * -30 + float(i / 6) * 3});
                auto& mr = o.addComponent<MeshRenderer>();
                mr.mesh = grey;
                mr.isStatic = true;
            }
        }
        for (int i = 0; i < 600; ++i) {
            GameObject& o = world->createObject("Car");
            o.transform().setPosition({float(i % 30) * 6 - 90, 0.5f, float(i / 30) * -8});
            o.addComponent<MeshRenderer>().mesh = red;
            // Every 15th car gets a headlight as a child and every 30th an exhaust, hence 40 and
            // 20 among 600.
            if (i % 15 == 0) {
                GameObject& h = world->createObject("Headlight", &o);
                auto& l = h.addComponent<Light>();
                l.type = Light::Type::Spot;
            }
            if (i % 30 == 0) world->createObject("Exhaust", &o).addComponent<ParticleEmitter>();
        }
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();  // the GL driver is never unloaded mid-run
    return *f;
}

void BM_BuildFrame(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.render) {
        state.SkipWithError(("no GL context: " + f.error).c_str());
        return;
    }
    RenderFrame frame;
    f.render->buildFrame(*f.world, frame);  // uploads the batches once
    for (auto _ : state) {
        f.render->buildFrame(*f.world, frame);
        benchmark::DoNotOptimize(frame.draws.data());
    }
    state.counters["objects"] = 40 * 60 + 600 + 40 + 20 + 2;
    state.counters["draws"] = double(frame.draws.size());
    state.counters["batches"] = double(frame.batches.size());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

void BM_WholeFrameWithPicture(benchmark::State& state) {
    Fixture& f = fixture();
    if (!f.render) {
        state.SkipWithError(("no GL context: " + f.error).c_str());
        return;
    }
    for (auto _ : state) {
        f.world->frame(1.0f / 60.0f);
        f.render->stats();
    }
    state.counters["triangles"] = double(f.render->stats().triangles);
    state.counters["drawCalls"] = double(f.render->stats().drawCalls);
}
BENCHMARK(BM_WholeFrameWithPicture)->Unit(benchmark::kMillisecond);

}  // namespace

#include "app/Game.h"
#include "common/PrefKeys.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace {

// CPU time of the whole process with all threads added up, so it can grow faster than the wall
// clock. Only the difference between two readings is of use.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The game's first level of a mode as the player sees it while driving: the city, traffic,
// pedestrians and the in-level interface with its minimap, filled into a frame and drawn at
// 1280x720. The benchmark's argument is the mode (0 Day, 1 Autumn, 2 Snow, 3 Night).
struct Gameplay {
    std::unique_ptr<cb::GlContext> context;
    std::unique_ptr<cb::Game> game;
    cb::RenderSystem* render = nullptr;
    std::string error;
    std::size_t objects = 0;
    // No mode is numbered -1, so the first play() loads a level.
    int mode = -1;
    Gameplay() {
        cb::GlContextOptions o;
        o.width = 1280;
        o.height = 720;
        o.hidden = true;
        o.vsync = false;
        auto ctx = cb::GlContext::create(o, error);
        if (!ctx) return;
        cb::Game::Options go;
        go.memoryPrefs = true;
        go.logToConsole = false;
        go.logToFile = false;
        game = std::make_unique<cb::Game>(go);
        cb::World& w = game->world();
        if (!w.hasScene(2)) {
            error = "no gameplay scene";
            return;
        }
        auto rs = cb::RenderSystem::create(*ctx, error);
        if (!rs) return;
        // Hands the context over, so it lives on with the render system after this local goes; the
        // earlier returns simply drop it.
        rs->adoptContext(std::move(ctx));
        render = &w.addModule(std::move(rs));
    }
    // Loads the mode's first level unless it is the one loaded already.
    bool play(int m) {
        if (!render) return false;
        // The library may call a benchmark several times to settle its iteration count; later
        // calls carry on with the running game instead of loading again.
        if (m == mode) return true;
        cb::World& w = game->world();
        // Both are written before the load so that the scene can read them as it starts. Level
        // numbers go up by ten per mode: mode 2 starts at level 20.
        w.prefs().setInt(cb::keys::ModeToPlay, m);
        w.prefs().setInt(cb::keys::LevelToPlay, m * 10);
        w.loadSceneNow(2);
        for (int i = 0; i < 30; ++i) w.frame(1.0f / 60.0f);
        // Past the objective card: the view while driving.
        cb::GameObject* ok = w.findPath("GameplayCanvas/StartObjectivePanel/Card/OkButton");
        cb::Button* b = ok ? ok->getComponent<cb::Button>() : nullptr;
        if (!b) {
            error = "no objective card in mode " + std::to_string(m);
            return false;
        }
        b->click();
        for (int i = 0; i < 120; ++i) w.frame(1.0f / 60.0f);
        // Counted once here, after the frames above, so objects spawned meanwhile are included and
        // the walk stays out of the timed loops.
        objects = 0;
        w.forEachObject([&](cb::GameObject&) { ++objects; });
        mode = m;
        return true;
    }
};

// Allocated once and never deleted, so the benchmarks below share one game, and neither it nor its
// GL context is torn down at exit.
Gameplay& gameplay() {
    static Gameplay* g = new Gameplay();
    return *g;
}

// Any loading happens here, before the caller's timed loop. A null result means the skip is
// already reported, and the caller has only to return.
Gameplay* gameplayIn(benchmark::State& state) {
    Gameplay& g = gameplay();
    if (!g.play(int(state.range(0)))) {
        state.SkipWithError(("no gameplay frame: " + g.error).c_str());
        return nullptr;
    }
    return &g;
}

// Indexed by the mode argument, so the order must follow the mode numbers and cover each one
// modeArgs() registers.
const char* const kModes[] = {"Day", "Autumn", "Snow", "Night"};

void modeArgs(benchmark::internal::Benchmark* b) {
    b->ArgName("mode");
    for (int m = 0; m < 4; ++m) b->Arg(m);
}

void BM_GameplayBuildFrame(benchmark::State& state) {
    Gameplay* g = gameplayIn(state);
    if (!g) return;
    cb::RenderFrame frame;
    for (auto _ : state) {
        // The world does not advance between iterations, so each one builds from the same moment
        // of the game.
        g->render->buildFrame(g->game->world(), frame);
        benchmark::DoNotOptimize(frame.draws.data());
    }
    state.SetLabel(kModes[state.range(0)]);
    state.counters["objects"] = double(g->objects);
    state.counters["draws"] = double(frame.draws.size());
    state.counters["batches"] = double(frame.batches.size());
}
BENCHMARK(BM_GameplayBuildFrame)->Apply(modeArgs)->Unit(benchmark::kMicrosecond);

// Our CPU share of a drawn frame: filling the frame, the renderer's culling and sorting and
// the interface's draw list, without the GL driver.
void BM_GameplayOwnCpu(benchmark::State& state) {
    Gameplay* g = gameplayIn(state);
    if (!g) return;
    cb::RenderFrame frame;
    for (auto _ : state) {
        g->render->buildFrame(g->game->world(), frame);
        // Also fills the renderer's statistics without drawing, which is where the counters below
        // come from. The aspect ratio is that of the 1280x720 picture.
        g->render->renderer().prepare(frame, 1280.0f / 720.0f);
    }
    state.SetLabel(kModes[state.range(0)]);
    state.counters["triangles"] = double(g->render->renderer().stats().triangles);
    state.counters["shadowTriangles"] = double(g->render->renderer().stats().shadowTriangles);
}
BENCHMARK(BM_GameplayOwnCpu)->Apply(modeArgs)->Unit(benchmark::kMicrosecond);

void BM_GameplayWholeFrame(benchmark::State& state) {
    Gameplay* g = gameplayIn(state);
    if (!g) return;
    // Read after gameplayIn(), so loading the level is left out.
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        g->game->world().frame(1.0f / 60.0f);
        glFinish();  // the picture is done, not just queued
    }
    state.SetLabel(kModes[state.range(0)]);
    // Every thread's CPU, the driver's rasterisers included: steadier than the wall clock
    // when other programs share the machine.
    state.counters["allThreadsCpu_ms"] = benchmark::Counter(
        (processCpuSeconds() - cpuBefore) * 1e3 / double(state.iterations()));
    state.counters["triangles"] = double(g->render->stats().triangles);
    state.counters["shadowTriangles"] = double(g->render->stats().shadowTriangles);
    state.counters["drawCalls"] = double(g->render->stats().drawCalls);
}
// Timed by the wall clock, as the main thread's CPU time would miss work done on the driver's own
// threads.
BENCHMARK(BM_GameplayWholeFrame)->Apply(modeArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
