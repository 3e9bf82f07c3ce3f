#include "app/FrameLoop.h"

#include <emscripten.h>

#include <memory>

namespace cb::FrameLoop {

namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> done;
};
std::unique_ptr<Loop> current;

void step() {
    static bool first = true;
    const bool more = current && current->frame();
    if (first) {
        first = false;
        // From the page's navigation start: what a player waits before the game shows.
        EM_ASM({ console.log("Page: first frame " + performance.now().toFixed(0) + " ms after it began loading"); });
    }
    if (more || !current) return;
    emscripten_cancel_main_loop();
    // The loop is ended before `done` runs: it may tear down what `frame` used.
    auto loop = std::move(current);
    if (loop->done) loop->done();
}
}  // namespace

void run(std::function<bool()> frame, std::function<void()> done) {
    current = std::make_unique<Loop>(Loop{std::move(frame), std::move(done)});
    // 0 frames a second: the browser's animation frames, one per screen refresh.
    emscripten_set_main_loop(step, 0, 0);
}

void waitUntil(std::chrono::steady_clock::time_point) {}

}  // namespace cb::FrameLoop
