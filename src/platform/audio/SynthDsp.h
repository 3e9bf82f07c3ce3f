#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

// Small building blocks shared by the sound and music synthesisers.
namespace cb::dsp {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

inline float smoothStep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

/// Adds `src` into `dst` starting at `offset`, wrapping past the end, so that sounds ringing
/// over the end of a loop continue at its start.
inline void addCircular(std::vector<float>& dst, long long offset, const std::vector<float>& src, float gain) {
    const long long n = static_cast<long long>(dst.size());
    if (n == 0) return;
    long long j = ((offset % n) + n) % n;
    for (float v : src) {
        dst[static_cast<std::size_t>(j)] += v * gain;
        if (++j == n) j = 0;
    }
}

/// Scales so the largest magnitude is `peak`.
inline void normalise(std::vector<float>& s, float peak) {
    float m = 0.0f;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0.0f)
        for (float& v : s) v *= peak / m;
}

/// Removes DC and sub-audio drift. With `circular`, runs twice round the buffer so the filter
/// state at the start matches the end and a loop stays seamless.
inline void dcBlock(std::vector<float>& s, float sampleRate, bool circular) {
    const float r = 1.0f - static_cast<float>(kTwoPi) * 12.0f / sampleRate;
    float x1 = 0.0f, y1 = 0.0f;
    const int passes = circular ? 2 : 1;
    for (int p = 0; p < passes; ++p) {
        const bool write = p == passes - 1;
        for (float& v : s) {
            const float y = v - x1 + r * y1;
            x1 = v;
            y1 = y;
            if (write) v = y;
        }
    }
}

/// A gentle saturating curve with a slope of one at zero, for mastering.
inline float soften(float x, float drive) { return std::tanh(x * drive) / drive; }

}  // namespace cb::dsp
