#pragma once
#include <SDL.h>

#include <string>

#include "platform/audio/AudioDevice.h"

namespace cb {

/// Plays a Mixer through an SDL audio device (stereo float at the mixer's rate; SDL converts
/// if the hardware wants something else). Starts SDL's audio subsystem if nobody has.
class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(Log log = {}, int bufferFrames = 1024);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// False, with one log line saying why, when no device can be opened.
    bool open(Mixer& mixer) override;
    void close() override;
    bool isOpen() const override { return device_ != 0; }
    /// The SDL driver in use ("pulseaudio", "disk", ...), empty when closed.
    std::string driverName() const;

private:
    static void callback(void* self, Uint8* stream, int bytes);
    void log(const std::string& line) const;

    Log log_;
    int bufferFrames_;
    Mixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    bool startedSubsystem_ = false;
};

}  // namespace cb
