#pragma once
#include <cstdint>

namespace cb {

/// Frame time. Game time is real time multiplied by the time scale; physics steps at a
/// fixed rate of game time.
struct Time {
    double time = 0;          // game seconds since the world started
    double unscaledTime = 0;  // real seconds
    float deltaTime = 0;      // game seconds this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
};

}  // namespace cb
