#pragma once
#include <vector>

namespace cb {

/// One cycle of a periodic wave built from harmonic amplitudes, read with linear
/// interpolation: far cheaper than summing sines per sample when rendering minutes of music.
class Wavetable {
public:
    /// amplitudes[k] is the level of harmonic k + 1 (sine phase).
    explicit Wavetable(const std::vector<float>& amplitudes, int size = 4096);

    /// The wave at `phase` cycles (any value; only the fraction matters).
    float at(double phase) const {
        const double p = (phase - static_cast<double>(static_cast<long long>(phase))) * size_;
        const double wrapped = p < 0 ? p + size_ : p;
        int i = static_cast<int>(wrapped);
        if (i >= size_) i -= size_;  // a phase a hair below a whole cycle can round up
        const float t = static_cast<float>(wrapped - i);
        return table_[i] + (table_[i + 1] - table_[i]) * t;
    }

    static const Wavetable& sine();

private:
    int size_;
    std::vector<float> table_;  // size_ + 1 entries, the last repeats the first
};

}  // namespace cb
