// Chase view of a synthetic city at 1280x720 with traffic: triangles submitted after culling,
// the CPU time of our own culling and sorting, the time of the render() call and of the whole
// frame up to the finished picture. Run with LP_NUM_THREADS=2 for a two-core figure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "../tests/platform/render/DemoScene.h"
#include "platform/render/GlContext.h"
#include "platform/render/Renderer.h"

namespace {

using namespace cb;
using namespace cb::test;

// Building stops at the first failure and leaves renderer null with the reason in error, so users
// check renderer first. The context is declared before the renderer and so outlives it on
// destruction.
struct BenchScene {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    RenderFrame frame;  // day
    RenderFrame night;  // the same view at night with the bus's headlights
    std::size_t cityTriangles = 0;
    std::string error;

    BenchScene() {
        GlContextOptions options;
        options.width = 1280;
        options.height = 720;
        options.hidden = true;
        // Waiting for the display's refresh would swamp the times measured.
        options.vsync = false;
        options.resizable = false;
        context = GlContext::create(options, error);
        if (!context) return;
        RendererOptions ro;
        renderer = Renderer::create(*context, error, ro);
        if (!renderer) return;
        DemoCity city;
        city.blocks = 17;
        StaticBatch batch;
        buildTown(batch, city, Look::Day);
        // Counted before culling, as the yardstick for the triangles a frame submits.
        cityTriangles = batch.triangleCount();
        frame.batches.push_back(renderer->upload(batch));
        applyLook(frame, Look::Day);
        ChaseShot shot = chaseShot(city, 0.25f);
        frame.camera = shot.camera;
        frame.shadow.focus = shot.busPosition + glm::vec3(0, 0, 20);
        MeshHandle bus = renderer->upload(busMesh());
        frame.draws.push_back({bus, glm::translate(glm::mat4(1.0f), shot.busPosition)});
        // Forty cars spread over the city's roads, some in view and most not.
        MeshHandle car = renderer->upload(carMesh({200, 60, 50}));
        // A fixed seed gives the same cars from run to run.
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> road(0, city.blocks - 1);
        std::uniform_real_distribution<float> along(0.0f, city.size());
        float half = city.size() * 0.5f;
        for (int i = 0; i < 40; ++i) {
            glm::vec3 p{-half + float(road(rng)) * city.pitch() + 3.0f, 0.0f, -half + along(rng)};
            // The first eight go ahead of the bus instead, 15 to 78 m away and alternating between
            // two lanes, to put traffic in view. Their random numbers are drawn all the same.
            if (i < 8) p = shot.busPosition + glm::vec3(i % 2 ? -4.0f : 0.5f, 0, 15.0f + float(i) * 9.0f);
            frame.draws.push_back({car, glm::translate(glm::mat4(1.0f), p), 0,
                                   glm::vec4(0.4f + 0.15f * float(i % 4), 0.6f, 1.0f, 1.0f)});
        }
        // A trail behind the bus: from the first particle to the last, z falls from -6.5 to -9.8
        // while the height and the value after the position both grow from 0.5 to 1.6.
        for (int i = 0; i < 12; ++i)
            frame.particles.push_back({shot.busPosition + glm::vec3(0.9f, 0.5f + 0.1f * float(i), -6.5f - 0.3f * float(i)),
                                       0.5f + 0.1f * float(i), {0.5f, 0.5f, 0.5f, 0.4f}});
        // Copied only once the day frame is complete, so both views have the same camera, draws
        // and uploaded meshes; the headlights added below stay out of the day frame.
        night = frame;
        applyLook(night, Look::Night);
        for (float x : {-0.8f, 0.8f}) {
            SpotLight spot;
            spot.position = shot.busPosition + glm::vec3(x, 1.2f, 6.2f);
            // Dips 0.18 m per metre, so from 1.2 m up the beam's centre meets the ground about 6.7
            // m ahead.
            spot.direction = glm::normalize(glm::vec3(0, -0.18f, 1));
            spot.range = 40.0f;
            spot.angle = 45.0f;
            spot.intensity = 2.2f;
            night.spotLights.push_back(spot);
        }
    }
};

// Built on first use and shared by the benchmarks here, so the city is uploaded once.
BenchScene& scene() {
    static BenchScene s;
    return s;
}

// Reads the figures of the latest render() or prepare(), so call it after the loop.
void setCounters(benchmark::State& state, const Renderer& r) {
    const RenderStats& s = r.stats();
    state.counters["tris"] = double(s.triangles);
    state.counters["shadowTris"] = double(s.shadowTriangles);
    state.counters["drawCalls"] = double(s.drawCalls);
    state.counters["cityTris"] = double(scene().cityTriangles);
}

void BM_ChaseFrame(benchmark::State& state) {
    BenchScene& s = scene();
    if (!s.renderer) {
        state.SkipWithError(("no GL: " + s.error).c_str());
        return;
    }
    Viewport vp{0, 0, 1280, 720};
    // A reference into the shared scene: the shadow switch and the time changed here remain after
    // this run, which is why the switch is set on each call.
    RenderFrame& frame = state.range(1) ? s.night : s.frame;
    frame.shadow.enabled = state.range(0) != 0;
    double renderCallMs = 0.0;
    for (auto _ : state) {
        frame.time += 1.0f / 60.0f;
        auto t0 = std::chrono::steady_clock::now();
        s.renderer->render(frame, vp);
        // Taken before glFinish(), so the sum holds just the call's own time, while the
        // benchmark's time also includes waiting for the picture.
        auto t1 = std::chrono::steady_clock::now();
        glFinish();
        renderCallMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    }
    state.counters["renderCallMs"] = renderCallMs / double(state.iterations());
    setCounters(state, *s.renderer);
}
BENCHMARK(BM_ChaseFrame)->ArgNames({"shadows", "night"})->Args({1, 0})->Args({0, 0})
    ->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true)->MinTime(1.0);

// Our own work per frame without any GL call: culling, sorting, particle quads.
void BM_PrepareOnly(benchmark::State& state) {
    BenchScene& s = scene();
    if (!s.renderer) {
        state.SkipWithError(("no GL: " + s.error).c_str());
        return;
    }
    for (auto _ : state) {
        s.renderer->prepare(s.frame, 1280.0f / 720.0f);
        // Keeps the compiler from treating prepare()'s writes to memory as unused.
        benchmark::ClobberMemory();
    }
    setCounters(state, *s.renderer);
}
BENCHMARK(BM_PrepareOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
