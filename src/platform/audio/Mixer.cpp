/*
 * Renders the playing voices into one stereo buffer while another thread may be changing them.
 * mix() copies the settings of audible slots into work_ under the lock, renders and limits without
 * it, then locks again to write positions and gains back. Two checks guard the write-back: the
 * generation tells whether the slot still belongs to the same voice, the serial whether it was
 * restarted, stopped, moved or given another clip meanwhile. Because rendering uses raw clip
 * pointers, replaced clips wait in retired_ until the mixes that could be reading them have
 * finished.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace cb {

namespace {

// Gain changes and stop fades are spread over this many frames (about 6 ms) to avoid zipper
// noise and clicks when the game moves a volume every frame.
constexpr int kRampFrames = 256;

// The limiter holds the sum below this; the soft clip above it keeps peaks inside [-1, 1].
constexpr float kLimitCeiling = 0.9f;

// Up to the ceiling the sample passes unchanged; above it tanh squeezes the excess into the
// remaining 0.1. An input of 1.0 gives 0.9 + 0.1 * tanh(1), about 0.976. The curve has slope 1 at
// the ceiling, so there is no kink.
float softClip(float x) {
    const float a = std::fabs(x);
    if (a <= kLimitCeiling) return x;
    const float k = 1.0f - kLimitCeiling;
    const float y = kLimitCeiling + k * std::tanh((a - kLimitCeiling) / k);
    return std::copysign(std::min(y, 1.0f), x);
}

}  // namespace

Mixer::Mixer(int sampleRate, int maxVoices)
    : sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      slots_(static_cast<std::size_t>(std::max(1, maxVoices))) {
    // A mix adds at most one entry per slot, so this capacity is enough for every call.
    work_.reserve(slots_.size());
    retired_.reserve(slots_.size());
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

// The caller must hold mutex_, and the pointer is good only while it does. A handle to a destroyed
// voice fails the generation check even if its slot is in use again.
Mixer::Slot* Mixer::find(VoiceId id) {
    if (!id.valid() || id.slot >= slots_.size()) return nullptr;
    Slot& s = slots_[id.slot];
    return s.used && s.generation == id.generation ? &s : nullptr;
}

const Mixer::Slot* Mixer::find(VoiceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

VoiceId Mixer::createVoice() {
    // Declared before the lock guard and so destroyed after it: a clip whose last reference is
    // here is freed without making the audio thread wait.
    std::vector<AudioClipPtr> freed;
    std::lock_guard lock(mutex_);
    collectRetired(freed);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.used) continue;
        const std::uint32_t generation = s.generation;
        // The reset would put the generation back to 1 and could make old handles match again, so
        // it is carried over.
        s = Slot{};
        s.generation = generation;
        s.used = true;
        return VoiceId{static_cast<std::uint32_t>(i), generation};
    }
    return VoiceId{};
}

void Mixer::destroyVoice(VoiceId id) {
    std::vector<AudioClipPtr> freed;
    std::lock_guard lock(mutex_);
    Slot* s = find(id);
    if (!s) return;
    retire(std::move(s->clip));
    // An unused slot is skipped by the next mix, so destroying a sounding voice cuts it without
    // the fade that stop() gives.
    s->used = false;
    s->playing = s->fadingOut = false;
    ++s->serial;
    // Wrap-around skips 0, so no slot ever carries generation 0.
    if (++s->generation == 0) s->generation = 1;
    collectRetired(freed);
}

// Stamps the clip with the number of the latest mix started. If mix 8 is running, the stamp is 8
// and the clip is kept until mixesFinished_ reaches 8; between mixes the two counters are equal
// and it can go at once.
void Mixer::retire(AudioClipPtr clip) {
    if (clip) retired_.emplace_back(std::move(clip), mixesStarted_);
}

void Mixer::collectRetired(std::vector<AudioClipPtr>& freed) {
    // A clip retired while mix number N was running may be freed once N has finished.
    auto done = [this](const auto& r) { return r.second <= mixesFinished_; };
    for (auto& r : retired_)
        if (done(r)) freed.push_back(std::move(r.first));
    // The predicate reads only the stamp, so it still matches the entries whose clips were just
    // moved out.
    std::erase_if(retired_, done);
}

void Mixer::setClip(VoiceId id, AudioClipPtr clip) {
    std::vector<AudioClipPtr> freed;  // released after the lock is dropped
    std::lock_guard lock(mutex_);
    Slot* s = find(id);
    if (!s) return;
    retire(std::move(s->clip));
    s->clip = std::move(clip);
    s->playing = s->fadingOut = false;
    s->position = 0.0;
    ++s->serial;
    collectRetired(freed);
}

AudioClipPtr Mixer::clip(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* s = find(id);
    return s ? s->clip : nullptr;
}

void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    // Non-finite values are replaced first because clamp would let NaN through, and a NaN gain
    // would spoil the whole mix.
    if (Slot* s = find(id)) s->volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 4.0f);
}

float Mixer::volume(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* s = find(id);
    return s ? s->volume : 0.0f;
}

void Mixer::setPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Slot* s = find(id)) s->pitch = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 1.0f / 16, 16.0f);
}

float Mixer::pitch(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* s = find(id);
    return s ? s->pitch : 1.0f;
}

void Mixer::setPan(VoiceId id, float pan) {
    std::lock_guard lock(mutex_);
    if (Slot* s = find(id)) s->pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Slot* s = find(id)) s->loop = loop;
}

bool Mixer::loop(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* s = find(id);
    return s && s->loop;
}

// Panning only turns down the far side: volume 0.8 with pan 0.5 gives 0.4 left and 0.8 right.
void Mixer::targetGains(const Slot& s, float& left, float& right) {
    left = s.volume * std::min(1.0f, 1.0f - s.pan);
    right = s.volume * std::min(1.0f, 1.0f + s.pan);
}

void Mixer::play(VoiceId id) {
    std::lock_guard lock(mutex_);
    Slot* s = find(id);
    if (!s || !s->clip || s->clip->frames() == 0) return;
    s->playing = true;
    s->fadingOut = false;
    s->position = 0.0;
    // Start at full level: a fade-in would blunt every click and tick.
    targetGains(*s, s->appliedLeft, s->appliedRight);
    ++s->serial;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Slot* s = find(id);
    if (!s || !s->playing) return;
    s->playing = false;
    // The slot stays audible to the next mix, which ramps it to zero and then clears this flag. A
    // play() before that cancels the fade.
    s->fadingOut = true;
    ++s->serial;
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* s = find(id);
    return s && s->playing;
}

void Mixer::setPosition(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    Slot* s = find(id);
    if (!s || !s->clip) return;
    const double n = static_cast<double>(s->clip->frames());
    // The end itself is allowed: from there a looping voice wraps on its next frame and any other
    // voice ends.
    s->position = std::clamp(seconds * s->clip->sampleRate, 0.0, n);
    ++s->serial;
}

double Mixer::position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Slot* s = find(id);
    if (!s || !s->clip || s->clip->sampleRate <= 0) return 0.0;
    return s->position / s->clip->sampleRate;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 4.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    float master;
    {
        std::lock_guard lock(mutex_);
        // Counted under the same lock that copies the clip pointers, so a clip replaced after this
        // point gets a stamp that covers this mix.
        ++mixesStarted_;
        master = master_;
        // The first buffer has no earlier level to ramp from.
        if (firstMix_) appliedMaster_ = master;
        firstMix_ = false;
        work_.clear();  // capacity reserved for every slot: no allocation here
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            if (!s.used || !s.clip || s.clip->frames() == 0 || !(s.playing || s.fadingOut)) continue;
            Work w{};
            w.slot = static_cast<int>(i);
            w.generation = s.generation;
            w.serial = s.serial;
            w.clip = s.clip.get();
            w.position = s.position;
            // Clip samples to advance per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz
            // mix moves 0.5.
            w.step = static_cast<double>(s.pitch) * s.clip->sampleRate / sampleRate_;
            w.fromLeft = s.appliedLeft;
            w.fromRight = s.appliedRight;
            // A fading voice keeps the zero targets from the initialisation of w, and so ramps to
            // silence.
            if (s.playing) targetGains(s, w.toLeft, w.toRight);
            w.loop = s.loop;
            w.fading = s.fadingOut;
            work_.push_back(w);
        }
    }

    // Voices add to the buffer, so it must start at zero.
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    for (Work& w : work_) render(w, out, frames);

    // Master volume, ramped like the voices' gains.
    const int ramp = std::min(frames, kRampFrames);
    for (int f = 0; f < frames; ++f) {
        // With a ramp of 256, frame 0 moves 1/256 of the way and frame 255 lands on the target.
        const float g = f < ramp ? appliedMaster_ + (master - appliedMaster_) * (f + 1) / ramp : master;
        out[2 * f] *= g;
        out[2 * f + 1] *= g;
    }
    appliedMaster_ = master;
    limit(out, frames);

    std::lock_guard lock(mutex_);
    for (const Work& w : work_) {
        Slot& s = slots_[static_cast<std::size_t>(w.slot)];
        // The caller changed the voice during rendering, so its newer state wins and this result
        // is dropped.
        if (!s.used || s.generation != w.generation || s.serial != w.serial) continue;
        s.position = w.position;
        s.appliedLeft = w.toLeft;
        s.appliedRight = w.toRight;
        // A fade fits in one buffer, since its ramp is never longer than the buffer.
        if (w.ended || w.fading) {
            s.playing = false;
            s.fadingOut = false;
        }
    }
    // Must come after rendering, as it allows the clips this mix read to be freed.
    ++mixesFinished_;
}

void Mixer::render(Work& w, float* out, int frames) const {
    // The storage is chosen once per voice, which keeps that test out of the sample loop.
    if (!w.clip->samples.empty())
        renderFrom(w, out, frames, [data = w.clip->samples.data()](std::size_t i) { return data[i]; });
    else
        renderFrom(w, out, frames, [data = w.clip->pcm16.data()](std::size_t i) { return data[i] * AudioClip::kPcmScale; });
}

// Adds one voice to the buffer, with its gains ramped. The clip must hold at least one sample,
// which mix() checks before queueing it.
template <class Read>
void Mixer::renderFrom(Work& w, float* out, int frames, Read data) {
    const std::size_t n = w.clip->frames();
    // Leaves at least one sample in the loop, so the modulo and fmod below do not divide by zero.
    const std::size_t loopStart = std::min(w.clip->loopStart, n - 1);
    const double loopLength = static_cast<double>(n - loopStart);
    const bool wrap = w.loop;

    // Sample i of the clip as the voice hears it: past the end it continues at the loop start
    // when looping, and is silence otherwise.
    auto at = [&](std::ptrdiff_t i) -> float {
        // Only -1 occurs, as the neighbour before sample 0. When the loop covers the whole clip,
        // the last sample stands there so that the seam stays smooth.
        if (i < 0) return wrap && loopStart == 0 ? data(n - 1) : data(0);
        if (static_cast<std::size_t>(i) < n) return data(static_cast<std::size_t>(i));
        if (!wrap) return 0.0f;
        // With 100 samples and a loop start of 40, index 101 reads sample 41.
        return data(loopStart + (static_cast<std::size_t>(i) - n) % (n - loopStart));
    };

    const int ramp = std::min(frames, kRampFrames);
    const int length = w.fading ? ramp : frames;
    double pos = w.position;
    for (int f = 0; f < length; ++f) {
        if (pos >= static_cast<double>(n)) {
            if (!wrap) {
                w.ended = true;
                break;
            }
            // fmod covers steps longer than the loop: with the same 100 and 40, position 225.5 is
            // 125.5 past the end, 5.5 after whole loops of 60, and becomes 45.5.
            pos = loopStart + std::fmod(pos - static_cast<double>(n), loopLength);
        }
        const auto i = static_cast<std::ptrdiff_t>(pos);
        const float t = static_cast<float>(pos - static_cast<double>(i));
        // Cubic Hermite: smoother than linear when the engine is pitched down.
        const float y0 = at(i - 1), y1 = at(i), y2 = at(i + 1), y3 = at(i + 2);
        const float c1 = 0.5f * (y2 - y0);
        const float c2 = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
        const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
        // At t = 0 this is exactly y1 and at t = 1 it is y2, so neighbouring segments join.
        const float v = ((c3 * t + c2) * t + c1) * t + y1;

        float gl = w.toLeft, gr = w.toRight;
        if (f < ramp) {
            const float k = static_cast<float>(f + 1) / ramp;
            gl = w.fromLeft + (w.toLeft - w.fromLeft) * k;
            gr = w.fromRight + (w.toRight - w.fromRight) * k;
        }
        out[2 * f] += v * gl;
        out[2 * f + 1] += v * gr;
        pos += w.step;
    }
    w.position = pos;
}

void Mixer::limit(float* out, int frames) {
    // Fast attack, slow release: many voices at once are turned down smoothly instead of
    // being clipped; the soft clip catches what the envelope is too slow for.
    const float attack = 1.0f - std::exp(-1.0f / (0.002f * sampleRate_));
    const float release = 1.0f - std::exp(-1.0f / (0.200f * sampleRate_));
    for (int f = 0; f < frames; ++f) {
        float& l = out[2 * f];
        float& r = out[2 * f + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        // A peak of 1.8 asks for a gain of 0.5. Both channels share the gain, which keeps the
        // stereo balance.
        const float wanted = peak > kLimitCeiling ? kLimitCeiling / peak : 1.0f;
        limiterGain_ += (wanted - limiterGain_) * (wanted < limiterGain_ ? attack : release);
        l = softClip(l * limiterGain_);
        r = softClip(r * limiterGain_);
    }
}

}  // namespace cb
