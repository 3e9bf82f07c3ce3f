#pragma once
#include <cstdint>

namespace cb::city {

/// Small deterministic generator for content: the standard distributions differ between
/// library versions, so the city would not be the same city everywhere with them.
class CityRandom {
public:
    explicit CityRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}

    std::uint32_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    /// Uniform in [lo, hi).
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    /// Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int range(int lo, int hiExclusive) {
        if (hiExclusive <= lo) return lo;
        return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hiExclusive - lo));
    }
    bool chance(float p) { return uniform(0.0f, 1.0f) < p; }

private:
    std::uint64_t state_;
};

}  // namespace cb::city
