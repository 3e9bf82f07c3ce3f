#pragma once
#include <cstdint>
#include <random>

namespace cb {

/// The one seedable generator of the game.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}
    void seed(std::uint32_t s) { engine_.seed(s); }
    /// An int in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// A float in [min, max].
    float range(float min, float max);
    /// A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

}  // namespace cb
