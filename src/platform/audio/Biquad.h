/*
 * Filters one sample at a time from the last two inputs and outputs. The three static makers share
 * design(), which returns normalised coefficients with an empty history. retune() takes only the
 * coefficients of such a filter, so the running one keeps its history.
 */
#pragma once
#include <cmath>
#include <numbers>

namespace cb {

/// Second-order filter (the usual cookbook designs), direct form I.
class Biquad {
public:
    static Biquad lowPass(float hz, float q, float sampleRate) { return design(0, hz, q, sampleRate); }
    static Biquad highPass(float hz, float q, float sampleRate) { return design(1, hz, q, sampleRate); }
    static Biquad bandPass(float hz, float q, float sampleRate) { return design(2, hz, q, sampleRate); }

    /// Moves the corner without losing state, for sweeps.
    void retune(const Biquad& other) {
        b0_ = other.b0_; b1_ = other.b1_; b2_ = other.b2_; a1_ = other.a1_; a2_ = other.a2_;
    }

    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        // The older value must be shifted before the newer one is overwritten.
        x2_ = x1_; x1_ = x;
        y2_ = y1_; y1_ = y;
        return y;
    }

private:
    static Biquad design(int kind, float hz, float q, float sampleRate) {
        // The corner is held to 45% of the sample rate, 19845 Hz at 44100, which keeps w below pi.
        const float w = 2.0f * std::numbers::pi_v<float> * std::fmin(hz, 0.45f * sampleRate) / sampleRate;
        const float c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        float b0, b1, b2;
        if (kind == 0) { b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; }
        else if (kind == 1) { b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; }
        else { b0 = alpha; b1 = 0; b2 = -alpha; }
        const float a0 = 1 + alpha;
        Biquad f;
        // Dividing by a0 here spares process() a division per sample.
        f.b0_ = b0 / a0; f.b1_ = b1 / a0; f.b2_ = b2 / a0;
        f.a1_ = -2 * c / a0; f.a2_ = (1 - alpha) / a0;
        return f;
    }

    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace cb
