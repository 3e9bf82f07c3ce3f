#pragma once
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace cb {

/// A silent device for headless runs: update() mixes as much as the elapsed time and
/// discards it, so sounds still end on time and "is it playing?" answers as it would with sound.
class NullAudioDevice : public AudioDevice {
public:
    bool open(Mixer& mixer) override;
    void close() override;
    bool isOpen() const override { return mixer_ != nullptr; }
    void update(double realSeconds) override;

private:
    Mixer* mixer_ = nullptr;
    std::vector<float> scratch_;
    double owedFrames_ = 0.0;  // fractions of a frame carried between updates
};

}  // namespace cb
