/*
 * Checks the mixer by rendering into memory and measuring the result: loudness as root mean
 * square, pitch as a zero-crossing rate, clicks as the largest step between neighbouring samples.
 * sineClip() supplies input with known figures and render() pulls the output in blocks, as a
 * device would. The last two tests turn to voice handles instead: one that outlived its voice, and
 * voices changed while another thread is mixing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/Synth.h"

using cb::AudioClip;
using cb::AudioClipPtr;
using cb::Mixer;
using cb::VoiceId;

namespace {

AudioClipPtr sineClip(double hz, double seconds, float amplitude) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sine";
    // The length is cut to whole samples and need not hold whole cycles: 0.1 s at 44100 Hz is 4410
    // samples, or 44.1 cycles of a 441 Hz tone.
    clip->samples.resize(static_cast<std::size_t>(seconds * clip->sampleRate));
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / clip->sampleRate));
    return clip;
}

/// Interleaved stereo, mixed in device-sized blocks.
std::vector<float> render(Mixer& mixer, double seconds, int block = 512) {
    // Doubled only after the cut to whole frames, so the buffer cannot end in half a stereo pair.
    std::vector<float> out(static_cast<std::size_t>(seconds * mixer.sampleRate()) * 2);
    const int frames = static_cast<int>(out.size() / 2);
    // The last block shrinks to what is left. For 0.5 s at 44100 Hz that is 22050 frames: 43
    // blocks of 512 and one of 34.
    for (int f = 0; f < frames; f += block) mixer.mix(out.data() + 2 * f, std::min(block, frames - f));
    return out;
}

// from counts interleaved samples, so skipping n stereo frames takes 2 * n. With nothing left to
// measure the result is 0 instead of a division by zero.
double rms(const std::vector<float>& s, std::size_t from = 0) {
    double sum = 0.0;
    for (std::size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
    return s.size() > from ? std::sqrt(sum / double(s.size() - from)) : 0.0;
}

/// Sign changes per second of the left channel.
double zeroCrossingRate(const std::vector<float>& stereo, int sampleRate) {
    int crossings = 0;
    // Steps of two stay on the left channel, and zero counts as positive. A sine crosses twice per
    // cycle, so f Hz gives a rate of about 2 * f.
    for (std::size_t i = 2; i < stereo.size(); i += 2)
        if ((stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f)) ++crossings;
    return crossings / (double(stereo.size() / 2) / sampleRate);
}

}  // namespace

TEST(Mixer, EnginePitchAndVolumeFollowTheVoice) {
    const AudioClipPtr engine = cb::Synth::engine();
    auto run = [&](float pitch, float volume) {
        Mixer mixer;
        const VoiceId v = mixer.createVoice();
        mixer.setClip(v, engine);
        mixer.setLoop(v, true);
        mixer.setPitch(v, pitch);
        mixer.setVolume(v, volume);
        mixer.play(v);
        return render(mixer, 3.0);
    };
    const auto low = run(0.65f, 0.3f);
    const auto high = run(1.65f, 0.3f);
    const double zcrLow = zeroCrossingRate(low, 44100);
    const double zcrHigh = zeroCrossingRate(high, 44100);
    EXPECT_GT(zcrHigh, 1.8 * zcrLow) << zcrLow << " -> " << zcrHigh;  // 1.65 / 0.65 is about 2.5

    const double quiet = rms(run(1.0f, 0.05f));
    const double loud = rms(run(1.0f, 0.6f));
    // Rules out silence before quiet becomes the divisor below. The 12 expected there is the ratio
    // of the volumes, 0.6 / 0.05, with five percent allowed.
    EXPECT_GT(quiet, 0.001);
    EXPECT_NEAR(loud / quiet, 12.0, 0.6);
}

TEST(Mixer, NonLoopingVoiceStopsAtItsEndAndLoopingOneGoesOn) {
    const AudioClipPtr clip = sineClip(441.0, 0.1, 0.5f);
    Mixer mixer;
    const VoiceId once = mixer.createVoice();
    const VoiceId looped = mixer.createVoice();
    mixer.setClip(once, clip);
    mixer.setClip(looped, clip);
    mixer.setLoop(looped, true);
    // Hard panning gives each voice a channel of its own, so one render shows both and the left
    // channel can be checked for exact silence.
    mixer.setPan(once, -1.0f);   // left only
    mixer.setPan(looped, 1.0f);  // right only
    mixer.play(once);
    mixer.play(looped);
    const auto out = render(mixer, 0.5);

    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_TRUE(mixer.isPlaying(looped));
    double leftBefore = 0, leftAfter = 0, rightAfter = 0;
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
        const bool afterEnd = f > 4410 + 10;  // allow for the interpolation tail
        (afterEnd ? leftAfter : leftBefore) += std::fabs(out[2 * f]);
        if (afterEnd) rightAfter += std::fabs(out[2 * f + 1]);
    }
    EXPECT_GT(leftBefore, 100.0);
    EXPECT_EQ(leftAfter, 0.0);
    EXPECT_GT(rightAfter, 100.0);
    EXPECT_NEAR(mixer.position(looped), std::fmod(0.5, 0.1), 0.012);
}

TEST(Mixer, SixteenBitClipPlaysLikeItsFloatOriginal) {
    const AudioClipPtr original = sineClip(441.0, 0.1, 0.8f);
    // A copy, so that packing leaves the original's float samples in place for the comparison.
    auto packed = std::make_shared<AudioClip>(*original);
    packed->packSamples();
    ASSERT_TRUE(packed->samples.empty());
    // The float vector is empty after packing, so the length has to come from frames() and not
    // from samples.size().
    EXPECT_EQ(packed->frames(), original->frames());
    EXPECT_FLOAT_EQ(packed->lengthSeconds(), original->lengthSeconds());
    auto play = [](const AudioClipPtr& clip) {
        Mixer mixer;
        const VoiceId v = mixer.createVoice();
        mixer.setClip(v, clip);
        mixer.setLoop(v, true);
        mixer.setPitch(v, 0.8f);  // between samples: the interpolation reads both kinds alike
        mixer.play(v);
        return render(mixer, 0.3);
    };
    const auto a = play(original), b = play(packed);
    ASSERT_EQ(a.size(), b.size());
    double worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, double(std::fabs(a[i] - b[i])));
    // Two silent renders would match as well, so the sound itself is checked first. One 16-bit
    // step is 1 / 32768, about 3e-5, and the limit below allows roughly three of them.
    EXPECT_GT(rms(b), 0.2);
    EXPECT_LT(worst, 1e-4);  // 16-bit steps, well below hearing
}

TEST(Mixer, StopIsImmediateForTheCallerAndFadesWithoutAClick) {
    Mixer mixer;
    const VoiceId v = mixer.createVoice();
    mixer.setClip(v, sineClip(200.0, 1.0, 0.8f));
    mixer.play(v);
    // 0.10125 s of 200 Hz is 20.25 cycles, and a quarter cycle past zero is the crest.
    render(mixer, 0.10125);  // stop near a crest, where a cut would click hardest
    mixer.stop(v);
    EXPECT_FALSE(mixer.isPlaying(v));
    const auto tail = render(mixer, 0.1);
    float largestStep = 0.0f;
    // The tone alone moves by at most 0.8 * 2 * pi * 200 / 44100, about 0.023 per sample, so the
    // limit of 0.05 leaves room for the fade and still catches a cut.
    for (std::size_t i = 2; i < tail.size(); i += 2) largestStep = std::max(largestStep, std::fabs(tail[i] - tail[i - 2]));
    EXPECT_LT(largestStep, 0.05f);  // a cut from 0.8 would jump by up to 0.8
    // Skips 1024 stereo frames, about 23 ms, by which time the fade must have reached exact zero.
    EXPECT_EQ(rms(tail, 2 * 1024), 0.0);
}

TEST(Mixer, MasterVolumeScalesTheOutput) {
    auto run = [](float master) {
        Mixer mixer;
        const VoiceId v = mixer.createVoice();
        mixer.setClip(v, sineClip(330.0, 1.0, 0.3f));
        mixer.setMasterVolume(master);
        mixer.play(v);
        return rms(render(mixer, 0.5));
    };
    const double full = run(1.0f);
    // A sine of amplitude 0.3 has a root mean square of about 0.21. The lower bound also keeps the
    // division below away from zero.
    EXPECT_GT(full, 0.15);
    EXPECT_NEAR(run(0.5f) / full, 0.5, 0.005);
    EXPECT_EQ(run(0.0f), 0.0);
}

TEST(Mixer, ManyLoudVoicesStayInsideFullScale) {
    Mixer mixer;
    const auto clips = std::vector<AudioClipPtr>{cb::Synth::engine(), cb::Synth::hornLoop(), sineClip(120.0, 1.0, 1.0f)};
    for (int i = 0; i < 24; ++i) {
        const VoiceId v = mixer.createVoice();
        mixer.setClip(v, clips[i % clips.size()]);
        mixer.setLoop(v, true);
        mixer.setVolume(v, 2.0f);
        // Pitches run from 0.8 to 1.95, so voices that share a clip drift apart. With voice and
        // master volume both set to 2, a plain sum could go far past 1.
        mixer.setPitch(v, 0.8f + 0.05f * i);
        mixer.play(v);
    }
    mixer.setMasterVolume(2.0f);
    const auto out = render(mixer, 1.0);
    float peak = 0.0f;
    for (float s : out) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(rms(out), 0.5);  // turned down, not silenced
}

TEST(Mixer, StaleHandleDoesNotTouchTheVoiceThatReusedItsSlot) {
    // A single slot forces the next voice to reuse the one just freed, so the handle must carry
    // more than a slot number to tell the two apart.
    Mixer mixer(44100, 1);
    const VoiceId old = mixer.createVoice();
    mixer.destroyVoice(old);
    const VoiceId fresh = mixer.createVoice();
    ASSERT_TRUE(fresh.valid());
    EXPECT_EQ(fresh.slot, old.slot);
    EXPECT_FALSE(mixer.createVoice().valid());  // the only slot is taken

    mixer.setClip(fresh, sineClip(440.0, 0.5, 0.5f));
    mixer.setVolume(fresh, 0.7f);
    mixer.play(fresh);
    // Calls through the old handle must do nothing: the new voice keeps playing with its volume of
    // 0.7 and its clip.
    mixer.setVolume(old, 0.1f);
    mixer.stop(old);
    mixer.setClip(old, nullptr);
    EXPECT_TRUE(mixer.isPlaying(fresh));
    EXPECT_FLOAT_EQ(mixer.volume(fresh), 0.7f);
    EXPECT_NE(mixer.clip(fresh), nullptr);
    EXPECT_FALSE(mixer.isPlaying(old));
}

TEST(Mixer, MainThreadCanSwapClipsWhileTheAudioThreadMixes) {
    // Under the address sanitizer this catches a clip freed while a mix still reads it.
    Mixer mixer(44100, 8);
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> block(2 * 256);
        while (!done) mixer.mix(block.data(), 256);
    });
    std::vector<VoiceId> voices;
    for (int i = 0; i < 8; ++i) voices.push_back(mixer.createVoice());
    for (int round = 0; round < 400; ++round) {
        const VoiceId v = voices[static_cast<std::size_t>(round % 8)];
        // Replaces the slot's previous clip, which the other thread may be mixing at that moment.
        // At 0.01 s the clips are also short enough to end or wrap often.
        mixer.setClip(v, sineClip(200.0 + round, 0.01, 0.2f));
        mixer.setLoop(v, round % 2 == 0);
        mixer.setPitch(v, 0.5f + 0.01f * (round % 100));
        mixer.play(v);
        // The voice is destroyed right after its play() and replaced at once, so eight voices
        // exist again before the next round and the final count holds.
        if (round % 7 == 0) {
            mixer.destroyVoice(v);
            voices[static_cast<std::size_t>(round % 8)] = mixer.createVoice();
        }
    }
    // The thread must be joined before it goes out of scope, or its destructor ends the program.
    // An assertion that returns early must therefore not be placed above this point.
    done = true;
    audio.join();
    EXPECT_EQ(mixer.voiceCount(), 8);
}
