#pragma once
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceId.h"

namespace cb {

/// Mixes voices (a clip played with volume, pitch, pan and loop) into interleaved stereo
/// float. The main thread changes voices; one audio thread calls mix(). Each mix() holds the
/// lock only to copy the voices' settings in and write their positions back, and never
/// allocates: voice slots are fixed at construction.
class Mixer {
public:
    static constexpr int kChannels = 2;

    explicit Mixer(int sampleRate = 44100, int maxVoices = 64);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_; }
    int maxVoices() const { return static_cast<int>(slots_.size()); }
    int voiceCount() const;

    /// A stopped voice with no clip, volume 1, pitch 1, centred; invalid when all slots are in use.
    VoiceId createVoice();
    void destroyVoice(VoiceId id);

    /// Replaces the clip and stops the voice.
    void setClip(VoiceId id, AudioClipPtr clip);
    AudioClipPtr clip(VoiceId id) const;
    void setVolume(VoiceId id, float volume);  // clamped to [0, 4]
    float volume(VoiceId id) const;
    /// Playback rate; 2 is an octave up. Clamped to [1/16, 16].
    void setPitch(VoiceId id, float pitch);
    float pitch(VoiceId id) const;
    /// -1 left, 0 centre (full level on both sides), 1 right.
    void setPan(VoiceId id, float pan);
    void setLoop(VoiceId id, bool loop);
    bool loop(VoiceId id) const;

    /// Starts from the beginning (also when already playing).
    void play(VoiceId id);
    /// Stops at once for the caller; the sound fades over a few milliseconds so it does not click.
    void stop(VoiceId id);
    bool isPlaying(VoiceId id) const;
    void setPosition(VoiceId id, double seconds);
    /// Seconds into the clip, as of the last mixed buffer.
    double position(VoiceId id) const;

    /// The listener volume applied to the whole mix, clamped to [0, 4].
    void setMasterVolume(float volume);
    float masterVolume() const;

    /// Audio thread: writes `frames` frames of interleaved stereo in [-1, 1].
    void mix(float* out, int frames);

private:
    struct Slot {
        std::uint32_t generation = 1;
        bool used = false;
        AudioClipPtr clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        bool playing = false;
        bool fadingOut = false;   // stopped but its fade has not been mixed yet
        double position = 0.0;    // in clip samples
        std::uint32_t serial = 0; // bumped by play/stop/seek/clip so a mix in flight does not undo them
        float appliedLeft = 0.0f; // gains reached by the last mix, ramped from in the next
        float appliedRight = 0.0f;
    };
    struct Work {
        int slot;
        std::uint32_t generation;
        std::uint32_t serial;
        const AudioClip* clip;
        double position;
        double step;
        float fromLeft, fromRight, toLeft, toRight;
        bool loop;
        bool fading;
        bool ended;
    };

    Slot* find(VoiceId id);
    const Slot* find(VoiceId id) const;
    void retire(AudioClipPtr clip);
    void collectRetired(std::vector<AudioClipPtr>& freed);
    static void targetGains(const Slot& s, float& left, float& right);
    void render(Work& w, float* out, int frames) const;
    template <class Read>
    static void renderFrom(Work& w, float* out, int frames, Read data);
    void limit(float* out, int frames);

    int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;
    float master_ = 1.0f;
    // Clips replaced while a mix may still read them; freed on the main thread once it is done.
    std::vector<std::pair<AudioClipPtr, std::uint64_t>> retired_;
    std::uint64_t mixesStarted_ = 0;
    std::uint64_t mixesFinished_ = 0;

    // Audio thread only.
    std::vector<Work> work_;
    float limiterGain_ = 1.0f;
    float appliedMaster_ = 1.0f;
    bool firstMix_ = true;
};

}  // namespace cb
