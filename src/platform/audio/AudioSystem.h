#pragma once
#include "platform/core/Module.h"

namespace cb {

class AudioSource;

/// Feeds the audio sources of the loaded scenes to a sound backend each frame. Without a
/// backend (headless) it only keeps their play positions, so "playing" means the same.
class AudioSystem : public Module {
public:
    class Backend {
    public:
        virtual ~Backend() = default;
        /// Called once per frame with every active source; sources not reported are silent.
        virtual void beginFrame(float listenerVolume) = 0;
        virtual void source(const AudioSource& s) = 0;
        virtual void endFrame() = 0;
    };

    explicit AudioSystem(Backend* backend = nullptr) : backend_(backend) {}
    void setBackend(Backend* b) { backend_ = b; }
    void afterLateUpdate(World& world) override;

private:
    Backend* backend_;
};

}  // namespace cb
