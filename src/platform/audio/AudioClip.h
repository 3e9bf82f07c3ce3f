#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cb {

/// A sound held in memory: mono float samples in [-1, 1].
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    /// Long clips (the music) keep 16-bit samples here instead of `samples`: half the memory,
    /// and far below what a listener can hear.
    std::vector<std::int16_t> pcm16{};
    /// A looping voice wraps back here, so a clip can carry an attack that plays only once.
    std::size_t loopStart = 0;
    /// What the sound tells the player, in words ("[Beeping: time is running out]"), for
    /// those who cannot hear it; empty for sounds that only colour the scene.
    std::string caption{};

    static constexpr float kPcmScale = 1.0f / 32767.0f;

    std::size_t frames() const { return samples.empty() ? pcm16.size() : samples.size(); }
    float sample(std::size_t i) const { return samples.empty() ? pcm16[i] * kPcmScale : samples[i]; }
    float lengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f;
    }
    /// Moves `samples` into `pcm16`, rounding to the nearest step.
    void packSamples() {
        pcm16.resize(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float v = samples[i] < -1.0f ? -1.0f : samples[i] > 1.0f ? 1.0f : samples[i];
            pcm16[i] = static_cast<std::int16_t>(v * 32767.0f + (v < 0 ? -0.5f : 0.5f));
        }
        std::vector<float>().swap(samples);
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace cb
