/*
 * Lets SDL pull sound from a mixer: open() starts SDL's audio subsystem if needed, opens the
 * default output and unpauses it, after which SDL calls callback() on its own thread to fill each
 * buffer. The mixer is only borrowed and must outlive the open device. close() can be called
 * repeatedly.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/Mixer.h"

namespace cb {

SdlAudioDevice::SdlAudioDevice(Log log, int bufferFrames)
    : log_(std::move(log)), bufferFrames_(bufferFrames > 0 ? bufferFrames : 1024) {}

SdlAudioDevice::~SdlAudioDevice() { close(); }

void SdlAudioDevice::log(const std::string& line) const {
    if (log_) log_(line);
}

bool SdlAudioDevice::open(Mixer& mixer) {
    close();
    // Remembers whether this object started the subsystem, so close() does not shut down one that
    // was already running.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log(std::string("Audio: no sound, SDL audio did not start: ") + SDL_GetError());
            return false;
        }
        startedSubsystem_ = true;
    }

    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = static_cast<Uint16>(bufferFrames_);
    want.callback = &SdlAudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Must be set before the device is unpaused, since the callback uses it without a check.
    mixer_ = &mixer;
    // No allowed changes: SDL converts to whatever the hardware takes, so the callback always
    // gets the format the mixer writes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log(std::string("Audio: no sound, no audio device could be opened: ") + SDL_GetError());
        mixer_ = nullptr;
        if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        startedSubsystem_ = false;
        return false;
    }
    log("Audio: " + driverName() + " at " + std::to_string(have.freq) + " Hz");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        device_ = 0;
    }
    // Cleared only after the device is closed, or a running callback would find a null mixer.
    mixer_ = nullptr;
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedSubsystem_ = false;
}

std::string SdlAudioDevice::driverName() const {
    const char* name = device_ != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A frame holds one float per channel, so with two channels 4096 bytes are 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * Mixer::kChannels);
    device->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace cb
