#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace cb {

/// Plays a clip. Volume 0-1 and pitch (playback rate) are read by the mixer every frame;
/// a non-looping source stops by itself at the clip's end.
class AudioSource : public Component {
    CB_CLASS(AudioSource, Component)
public:
    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    /// Plays the clip from its start (restarts it when already playing).
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip.
    double position() const { return position_; }
    /// Counts up each time play() starts the clip; lets a mixer notice a restart.
    unsigned playCount() const { return playCount_; }

    /// Advances the play position by `seconds` of real time (the audio system calls it).
    void advance(double seconds);

    void awake() override;
    void onDisable() override;

private:
    bool playing_ = false;
    double position_ = 0;
    unsigned playCount_ = 0;
};

}  // namespace cb
