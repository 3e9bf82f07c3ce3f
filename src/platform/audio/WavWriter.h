#pragma once
#include <string>

#include "platform/audio/AudioClip.h"

namespace cb {

/// Writes 16-bit PCM WAV files, for listening to the synthesised sounds and for tests.
class WavWriter {
public:
    /// `frames` frames of `channels` interleaved float samples; values outside [-1, 1] are
    /// clamped. Returns false when the file cannot be written.
    static bool write(const std::string& path, const float* samples, std::size_t frames,
                      int channels, int sampleRate);
    static bool write(const std::string& path, const AudioClip& clip);
};

}  // namespace cb
