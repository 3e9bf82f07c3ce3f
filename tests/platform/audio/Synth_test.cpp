/*
 * Measures the generated sounds: length, peak and finite samples, and for loops how smoothly the
 * end runs into the loop start. seamRatio() compares the jump at the seam with the movement around
 * it, and expectSeamless() sets the limits for effects and music alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <string>

#include "platform/audio/Synth.h"

using cb::AudioClipPtr;

namespace {

/// How much larger the step from the last sample to the loop start is than the signal's
/// ordinary sample-to-sample movement around the seam. A seamless loop stays near 1.
double seamRatio(const cb::AudioClip& clip) {
    auto s = [&clip](std::size_t i) { return clip.sample(i); };
    const std::size_t n = clip.frames(), start = clip.loopStart;
    const std::size_t window = 1024;
    double sum = 0.0;
    // Adds up 1023 steps back from the end and 1023 forward from the loop start, hence the divisor
    // of 2 * (window - 1). Both runs must lie inside the clip, so it has to be longer than the
    // window.
    for (std::size_t k = 1; k < window; ++k) {
        sum += std::fabs(s(n - k) - s(n - k - 1));
        sum += std::fabs(s(start + k) - s(start + k - 1));
    }
    const double typical = sum / (2.0 * (window - 1));
    // The floor of 1e-6 keeps a flat signal around the seam from causing a division by zero.
    return std::fabs(s(start) - s(n - 1)) / std::max(typical, 1e-6);
}

// A failed ASSERT leaves only this helper, before a short clip can reach seamRatio(); the calling
// test goes on with its next clip.
void expectSeamless(const AudioClipPtr& clip) {
    ASSERT_GT(clip->frames(), 4096u) << clip->name;
    EXPECT_LT(seamRatio(*clip), 4.0) << clip->name;
    if (clip->loopStart > 0) {  // the loop's end must also match what precedes its start
        EXPECT_NEAR(clip->sample(clip->frames() - 1), clip->sample(clip->loopStart - 1), 0.1) << clip->name;
    }
}

}  // namespace

TEST(Synth, EverySoundIsAudibleFiniteAndWithinFullScale) {
    struct Expect { AudioClipPtr clip; double minSeconds, maxSeconds; };
    const Expect table[] = {
        {cb::Synth::engine(), 1.0, 4.0},       {cb::Synth::horn(), 0.7, 0.9},
        {cb::Synth::hornLoop(), 0.7, 0.9},     {cb::Synth::brakeHiss(), 0.8, 1.2},
        {cb::Synth::indicator(), 0.66, 0.67},  {cb::Synth::buttonClick(), 0.01, 0.15},
        {cb::Synth::coins(), 0.3, 1.5},        {cb::Synth::moneyEarned(), 0.3, 2.0},
        {cb::Synth::timeOutWarning(), 0.3, 1.0}, {cb::Synth::letsGo(), 0.4, 1.5},
        {cb::Synth::reverseBeep(), 0.9, 1.1},
    };
    for (const Expect& e : table) {
        // Reads the float samples directly, so these effects must not be packed: an empty vector
        // would leave the peak at 0 and fail below.
        const auto& s = e.clip->samples;
        EXPECT_EQ(e.clip->sampleRate, 44100) << e.clip->name;
        EXPECT_GE(e.clip->lengthSeconds(), e.minSeconds) << e.clip->name;
        EXPECT_LE(e.clip->lengthSeconds(), e.maxSeconds) << e.clip->name;
        float peak = 0.0f;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << e.clip->name;
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.3f) << e.clip->name;
        EXPECT_LE(peak, 0.95f) << e.clip->name;  // headroom for the mixer
    }
}

TEST(Synth, SoundEffectLoopsAreSeamless) {
    for (const AudioClipPtr& clip : {cb::Synth::engine(), cb::Synth::hornLoop(), cb::Synth::indicator(), cb::Synth::reverseBeep()})
        expectSeamless(clip);
    // The held horn's loop skips the attack but not the tone.
    const AudioClipPtr horn = cb::Synth::hornLoop();
    EXPECT_GT(horn->loopStart, 0u);
    // Keeps the skipped attack under a quarter of the clip, so most of it is held tone.
    EXPECT_LT(horn->loopStart, horn->samples.size() / 4);
}

TEST(Synth, MusicLoopsAreLongSeamlessAndUnclipped) {
    // Two tracks are generated on threads of their own while the third is made on this one; get()
    // waits for each.
    auto a = std::async(std::launch::async, &cb::Synth::musicDrive1);
    auto b = std::async(std::launch::async, &cb::Synth::musicDrive2);
    const AudioClipPtr menu = cb::Synth::musicMenu();
    for (const AudioClipPtr& clip : {a.get(), b.get(), menu}) {
        EXPECT_GE(clip->lengthSeconds(), 30.0f) << clip->name;
        EXPECT_LE(clip->lengthSeconds(), 60.0f) << clip->name;
        expectSeamless(clip);
        float peak = 0.0f;
        double sum = 0.0;
        // Goes through frames() and sample() because the samples vector is empty in a clip that
        // has been packed.
        for (std::size_t i = 0; i < clip->frames(); ++i) {
            const float v = clip->sample(i);
            peak = std::max(peak, std::fabs(v));
            sum += double(v) * v;
        }
        EXPECT_LE(peak, 0.9f) << clip->name;
        EXPECT_GT(std::sqrt(sum / clip->frames()), 0.1) << clip->name;  // not near-silent
    }
}
