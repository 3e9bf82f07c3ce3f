/*
 * Blocks the calling thread, running frames until one returns false, then calls done if given.
 */
#include "app/FrameLoop.h"

#include <thread>

namespace cb::FrameLoop {

void run(std::function<bool()> frame, std::function<void()> done) {
    while (frame()) {
    }
    if (done) done();
}

void waitUntil(std::chrono::steady_clock::time_point until) {
    std::this_thread::sleep_until(until);
}

}  // namespace cb::FrameLoop
