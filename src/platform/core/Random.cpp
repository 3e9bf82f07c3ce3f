/*
 * Draws ints and floats from the one engine, so the order of calls decides what each caller gets
 * for a given seed.
 */
#include "platform/core/Random.h"

namespace cb {

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Unbiased and identical on every platform, unlike std::uniform_int_distribution.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // The largest multiple of span within 2^32. For a span of 10 it is 4294967290, and the six
    // draws from there up are redrawn, since they would favour the remainders 0 to 5.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t v;
    do v = engine_(); while (v >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(v % span));
}

float Random::range(float min, float max) {
    const double u = static_cast<double>(engine_()) / 4294967295.0;
    return static_cast<float>(min + (max - min) * u);
}

}  // namespace cb
