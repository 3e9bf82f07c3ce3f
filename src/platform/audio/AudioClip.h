#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace cb {

/// A sound held in memory: mono float samples in [-1, 1].
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    /// A looping voice wraps back here, so a clip can carry an attack that plays only once.
    std::size_t loopStart = 0;

    float lengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace cb
