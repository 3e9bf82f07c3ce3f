/*
 * Keeps the play state of one clip without touching its samples. play() and stop() both rewind,
 * while advance() moves the position on and calls stop() at the end of a clip that does not loop.
 * Going inactive clears only the playing flag.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/Captions.h"
#include "platform/core/World.h"

namespace cb {

CB_REFLECT(AudioSource) {
    cls.field("clip", &AudioSource::clip);
    cls.field("volume", &AudioSource::volume);
    cls.field("pitch", &AudioSource::pitch);
    cls.field("loop", &AudioSource::loop);
    cls.property("isPlaying", &AudioSource::isPlaying);
    cls.method("Play", &AudioSource::play);
    cls.method("Stop", &AudioSource::stop);
}

void AudioSource::play() {
    playing_ = clip != nullptr;
    position_ = 0;
    ++playCount_;
    if (clip && !clip->caption.empty())
        if (auto* captions = world().module<Captions>()) captions->heard(clip->caption, time().unscaledTime);
}

void AudioSource::stop() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::advance(double seconds) {
    if (!playing_ || !clip) return;
    const double length = clip->lengthSeconds();
    position_ += seconds * std::max(0.0f, pitch);
    if (position_ >= length) {
        // Looping keeps the overshoot: in a 2 second clip, 2.25 becomes 0.25. A clip of zero
        // length stops instead, since fmod by zero gives NaN.
        if (loop && length > 0) position_ = std::fmod(position_, length);
        else stop();
    }
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

// A source on an object that goes inactive falls silent, as a player expects.
void AudioSource::onDisable() { playing_ = false; }

}  // namespace cb
