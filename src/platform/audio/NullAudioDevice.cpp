/*
 * Runs the mixer from elapsed time, writing into a scratch buffer that is overwritten chunk by
 * chunk.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>

#include "platform/audio/Mixer.h"

namespace cb {

namespace {
constexpr int kChunkFrames = 1024;
}

bool NullAudioDevice::open(Mixer& mixer) {
    mixer_ = &mixer;
    scratch_.assign(static_cast<std::size_t>(kChunkFrames) * Mixer::kChannels, 0.0f);
    owedFrames_ = 0.0;
    return true;
}

void NullAudioDevice::close() { mixer_ = nullptr; }

// With 2500.5 frames owed it mixes 1024, 1024 and 452, then keeps 0.5 for the next call.
void NullAudioDevice::update(double realSeconds) {
    if (!mixer_ || !(realSeconds > 0.0)) return;
    owedFrames_ += realSeconds * mixer_->sampleRate();
    while (owedFrames_ >= 1.0) {
        const int frames = static_cast<int>(std::min<double>(owedFrames_, kChunkFrames));
        mixer_->mix(scratch_.data(), frames);
        owedFrames_ -= frames;
    }
}

}  // namespace cb
