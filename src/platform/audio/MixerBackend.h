#pragma once
#include <cstdint>
#include <map>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/VoiceId.h"

namespace cb {

/// Plays the scene's audio sources through a mixer: one voice per source, its clip, volume,
/// pitch and loop copied each frame, restarted when the source is played again.
class MixerBackend : public AudioSystem::Backend {
public:
    explicit MixerBackend(Mixer& mixer) : mixer_(mixer) {}
    ~MixerBackend() override;
    void beginFrame(float listenerVolume) override;
    void source(const AudioSource& s) override;
    void endFrame() override;

private:
    struct Voice {
        VoiceId id;
        unsigned playCount = 0;
        const AudioClip* clip = nullptr;
        bool seen = false;
    };
    Mixer& mixer_;
    std::map<std::uint64_t, Voice> voices_;
};

}  // namespace cb
