#pragma once
#include <chrono>
#include <functional>

namespace cb::FrameLoop {

/// Calls `frame` until it returns false, then `done`. The desktop loops here and returns
/// after `done`; the page hands each frame to the browser's frame callback and returns at
/// once, so nothing the frames use may live on the caller's stack there.
void run(std::function<bool()> frame, std::function<void()> done);

/// Holds the frame back to a cap: the desktop sleeps until `until`; the page leaves the
/// pace to the browser, which must not be blocked.
void waitUntil(std::chrono::steady_clock::time_point until);

}  // namespace cb::FrameLoop
