/*
 * Keeps one mixer voice for each audio source reported. A frame must run beginFrame(), then
 * source() for each source, then endFrame(): the first clears the seen marks, the second sets them
 * and updates the voice, and the third destroys voices left unmarked.
 */
#include "platform/audio/MixerBackend.h"

#include "platform/audio/AudioSource.h"

namespace cb {

MixerBackend::~MixerBackend() {
    for (auto& [_, v] : voices_) mixer_.destroyVoice(v.id);
}

void MixerBackend::beginFrame(float listenerVolume) {
    mixer_.setMasterVolume(listenerVolume);
    for (auto& [_, v] : voices_) v.seen = false;
}

void MixerBackend::source(const AudioSource& s) {
    // The generation is part of the key, so a reused index with a new generation gets its own
    // voice.
    const std::uint64_t key = (std::uint64_t{s.handleIndex()} << 32) | s.handleGeneration();
    auto [it, fresh] = voices_.try_emplace(key);
    Voice& v = it->second;
    if (fresh) v.id = mixer_.createVoice();
    v.seen = true;
    if (v.clip != s.clip.get()) {
        mixer_.setClip(v.id, s.clip);
        v.clip = s.clip.get();
        v.playCount = 0;  // a new clip starts again if the source is playing
    }
    mixer_.setVolume(v.id, s.volume);
    mixer_.setPitch(v.id, s.pitch);
    mixer_.setLoop(v.id, s.loop);
    if (s.isPlaying() && v.playCount != s.playCount()) {
        mixer_.play(v.id);
        mixer_.setPosition(v.id, s.position());
    } else if (!s.isPlaying() && mixer_.isPlaying(v.id)) {
        mixer_.stop(v.id);
    }
    // Zeroed while the source is stopped, so a later start is compared with 0, not with the old
    // count.
    v.playCount = s.isPlaying() ? s.playCount() : 0;
}

void MixerBackend::endFrame() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        mixer_.stop(it->second.id);
        mixer_.destroyVoice(it->second.id);
        it = voices_.erase(it);
    }
}

}  // namespace cb
