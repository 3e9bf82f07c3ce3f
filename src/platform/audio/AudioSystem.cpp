/*
 * Moves each active source on before reporting it to the backend, so a clip that ran out this
 * frame is already stopped when the backend sees it.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace cb {

void AudioSystem::afterLateUpdate(World& world) {
    const float dt = world.time().unscaledDeltaTime;
    if (backend_) backend_->beginFrame(world.audio().listenerVolume);
    world.forEachComponentOf<AudioSource>([&](AudioSource& s) {
        if (!s.isActiveAndEnabled()) return;
        s.advance(dt);
        if (backend_) backend_->source(s);
    });
    if (backend_) backend_->endFrame();
}

}  // namespace cb
