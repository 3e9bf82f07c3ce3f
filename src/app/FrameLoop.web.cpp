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
    if (!current || current->frame()) return;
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
