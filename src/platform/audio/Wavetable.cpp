/*
 * Sums the harmonics into one sampled cycle at construction, so later reads need no sines.
 */
#include "platform/audio/Wavetable.h"

#include <cmath>
#include <numbers>

namespace cb {

Wavetable::Wavetable(const std::vector<float>& amplitudes, int size)
    : size_(size > 16 ? size : 16), table_(static_cast<std::size_t>(size_) + 1, 0.0f) {
    for (int i = 0; i < size_; ++i) {
        const double x = 2.0 * std::numbers::pi * i / size_;
        double v = 0.0;
        for (std::size_t k = 0; k < amplitudes.size(); ++k) v += amplitudes[k] * std::sin((k + 1) * x);
        table_[i] = static_cast<float>(v);
    }
    // Reading at index size_ - 1 also needs its right-hand neighbour, which is the cycle's start.
    table_[size_] = table_[0];
}

const Wavetable& Wavetable::sine() {
    static const Wavetable table({1.0f});
    return table;
}

}  // namespace cb
