#pragma once
#include <cstdint>

namespace cb {

/// A small seeded generator for the synthesisers: the same sounds on every machine and
/// compiler, which the standard distributions do not promise.
class SynthNoise {
public:
    explicit SynthNoise(std::uint32_t seed = 1) : state_(scramble(seed)) {}

    std::uint32_t nextBits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    /// Uniform in [-1, 1).
    float next() { return static_cast<float>(nextBits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    /// Uniform in [0, 1).
    float unit() { return static_cast<float>(nextBits() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform integer in [0, count).
    int below(int count) { return count > 0 ? static_cast<int>(nextBits() % static_cast<std::uint32_t>(count)) : 0; }

private:
    // Nearby seeds would otherwise start with nearly the same small numbers.
    static std::uint32_t scramble(std::uint32_t x) {
        x += 0x9e3779b9u;
        x = (x ^ (x >> 16)) * 0x85ebca6bu;
        x = (x ^ (x >> 13)) * 0xc2b2ae35u;
        x ^= x >> 16;
        return x ? x : 0x9e3779b9u;
    }

    std::uint32_t state_;
};

}  // namespace cb
