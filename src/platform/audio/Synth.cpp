#include "platform/audio/Synth.h"

#include <array>
#include <cmath>
#include <future>

#include "platform/audio/Biquad.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/SynthDsp.h"
#include "platform/audio/SynthNoise.h"
#include "platform/audio/Wavetable.h"
#include "platform/core/Background.h"

namespace cb {

namespace {

constexpr int kRate = 44100;
constexpr float kRateF = static_cast<float>(kRate);

std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

AudioClipPtr makeClip(const char* name, std::vector<float> samples, std::size_t loopStart = 0) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->samples = std::move(samples);
    clip->loopStart = loopStart;
    return clip;
}

/// A struck resonance: a sine that rises over `attack` seconds and dies away with time
/// constant `decay`. Added circularly, so a loop's last strike may ring into its start.
void addRing(std::vector<float>& out, double start, double hz, double decay, float amp,
             double attack = 0.0005) {
    const auto length = static_cast<long long>(std::ceil(decay * 7.0 * kRate));
    const auto first = static_cast<long long>(std::ceil(start));
    const long long n = static_cast<long long>(out.size());
    const Wavetable& sine = Wavetable::sine();
    for (long long k = 0; k < length; ++k) {
        const double t = (first + k - start) / kRate;
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        const long long j = ((first + k) % n + n) % n;
        out[static_cast<std::size_t>(j)] += amp * static_cast<float>(env) * sine.at(hz * t);
    }
}

/// A short burst of band-passed noise, for the hard edge of clicks and combustion.
void addNoiseBurst(std::vector<float>& out, double start, double hz, double decay, float amp,
                   SynthNoise& rng) {
    Biquad bp = Biquad::bandPass(static_cast<float>(hz), 0.8f, kRateF);
    const auto length = static_cast<long long>(std::ceil(decay * 6.0 * kRate));
    const auto first = static_cast<long long>(std::ceil(start));
    const long long n = static_cast<long long>(out.size());
    for (long long k = 0; k < length; ++k) {
        const double t = (first + k - start) / kRate;
        const float env = static_cast<float>(std::min(1.0, t / 0.0003) * std::exp(-t / decay));
        const long long j = ((first + k) % n + n) % n;
        out[static_cast<std::size_t>(j)] += amp * env * bp.process(rng.next());
    }
}

/// A bright coin bell: mostly harmonic with a faint inharmonic shimmer.
void addBell(std::vector<float>& out, double startSeconds, double hz, float amp, double decay) {
    const double s = startSeconds * kRate;
    addRing(out, s, hz, decay, amp, 0.0015);
    addRing(out, s, hz * 2.0, decay * 0.45, amp * 0.30f, 0.0015);
    addRing(out, s, hz * 2.76, decay * 0.25, amp * 0.18f, 0.0015);
    addRing(out, s, hz * 5.40, decay * 0.12, amp * 0.08f, 0.0015);
}

/// A soft plucked note with a little frequency modulation for an electric-piano bite.
void addPluck(std::vector<float>& out, double startSeconds, double hz, float amp, double decay) {
    const auto first = samplesFor(startSeconds);
    const auto length = samplesFor(decay * 6.0);
    const Wavetable& sine = Wavetable::sine();
    for (std::size_t k = 0; k < length && first + k < out.size(); ++k) {
        const double t = static_cast<double>(k) / kRate;
        const double index = 1.4 * std::exp(-t / 0.12) + 0.15;
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
        const float mod = static_cast<float>(index) * sine.at(hz * t);
        out[first + k] += amp * static_cast<float>(env) * sine.at(hz * t + mod / dsp::kTwoPi);
    }
}

/// Filters a loop as if it had been playing forever: one pass to settle the filter, one to keep.
void filterLoop(std::vector<float>& s, Biquad f) {
    for (float v : s) f.process(v);
    for (float& v : s) v = f.process(v);
}

void fadeOutTail(std::vector<float>& s, double seconds) {
    const std::size_t n = std::min(s.size(), samplesFor(seconds));
    for (std::size_t k = 0; k < n; ++k) s[s.size() - 1 - k] *= static_cast<float>(k) / n;
}

/// Horn body shared by the single toot and the held loop.
std::vector<float> hornSamples(bool withRelease, std::size_t& loopStart) {
    const std::size_t attack = samplesFor(0.04);
    const std::size_t sustain = samplesFor(0.76);
    loopStart = attack;
    std::vector<float> out(attack + sustain, 0.0f);

    // Two tones a major third apart; each is quantised to whole cycles over the sustain so
    // the held loop closes on itself.
    const std::array<double, 2> wanted{330.0, 415.0};
    for (std::size_t tone = 0; tone < wanted.size(); ++tone) {
        const double cycles = std::round(wanted[tone] * sustain / kRate);
        const double hz = cycles * kRate / sustain;
        // Reed-like buzz with the brassy formants of an air horn's bell.
        std::vector<float> harmonics;
        for (int h = 1; h * hz < 9000.0; ++h) {
            const double f = h * hz;
            const double formant = 1.0 + 1.6 * std::exp(-std::pow((f - 1250.0) / 450.0, 2)) +
                                   0.9 * std::exp(-std::pow((f - 2700.0) / 700.0, 2));
            harmonics.push_back(static_cast<float>(formant / std::pow(h, 0.9)));
        }
        const Wavetable wave(harmonics);

        // Phase is counted back from the loop start, where it is zero; during the attack the
        // pitch slides up into tune as the pressure builds.
        std::vector<double> phase(out.size());
        // The loop point falls mid-cycle, away from the buzz's sharp edge.
        const double offset = tone == 0 ? 0.3 : 0.65;
        for (std::size_t i = attack; i < out.size(); ++i) phase[i] = offset + hz * static_cast<double>(i - attack) / kRate;
        for (std::size_t i = attack; i-- > 0;) {
            const double t = static_cast<double>(i) / attack;
            phase[i] = phase[i + 1] - hz * (1.0 - 0.06 * (1.0 - t) * (1.0 - t)) / kRate;
        }
        const double wobble = tone == 0 ? 11.0 : 13.0;  // whole cycles over the sustain
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double u = (static_cast<double>(i) - attack) / sustain;
            const float am = 1.0f + 0.03f * static_cast<float>(std::sin(dsp::kTwoPi * wobble * u));
            out[i] += 0.5f * am * wave.at(phase[i]);
        }
    }

    // Breath of air through the horn, from a noise loop the length of the sustain.
    std::vector<float> breath(sustain);
    SynthNoise rng(77);
    for (float& v : breath) v = rng.next();
    filterLoop(breath, Biquad::bandPass(2200.0f, 0.6f, kRateF));
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t j = (i + sustain - attack) % sustain;
        out[i] = dsp::soften(out[i] / peak, 1.6f) + 0.05f * breath[j];
    }

    for (std::size_t i = 0; i < attack; ++i) out[i] *= dsp::smoothStep(static_cast<float>(i) / attack);
    if (withRelease) {
        const std::size_t release = samplesFor(0.12);
        for (std::size_t k = 0; k < release; ++k) {
            const float x = static_cast<float>(k + 1) / release;
            out[out.size() - release + k] *= (1.0f - x) * (1.0f - x);
        }
    }
    dsp::normalise(out, 0.8f);
    return out;
}

}  // namespace

AudioClipPtr Synth::engine() {
    // Two seconds holding 96 firings (48 Hz at pitch 1, so about 31 Hz at the game's idle pitch
    // of 0.65): sixteen cycles of a six-cylinder pattern, so the loop is seamless.
    const std::size_t length = samplesFor(2.0);
    constexpr int kFirings = 96;
    std::vector<float> out(length, 0.0f);
    SynthNoise rng(11);
    const std::array<float, 6> cylinder{1.0f, 0.84f, 0.95f, 0.78f, 0.97f, 0.88f};
    const double period = static_cast<double>(length) / kFirings;
    for (int k = 0; k < kFirings; ++k) {
        const double start = k * period + rng.next() * 0.015 * period;
        const float a = cylinder[k % 6] * (1.0f + 0.07f * rng.next());
        // The block and exhaust ring after each combustion knock.
        addRing(out, start, 72.0, 0.030, 0.8f * a, 0.0008);
        addRing(out, start, 185.0, 0.014, 0.65f * a, 0.0006);
        addRing(out, start, 430.0, 0.007, 0.40f * a);
        addRing(out, start, 1150.0, 0.003, 0.18f * a);
        addNoiseBurst(out, start, 2400.0, 0.004, 0.9f * a, rng);
    }

    // Rumble at the firing rate and its low orders, in whole cycles over the loop.
    const Wavetable& sine = Wavetable::sine();
    const std::array<std::pair<double, float>, 5> orders{{{8.0, 0.10f}, {24.0, 0.12f}, {48.0, 0.45f}, {96.0, 0.22f}, {144.0, 0.10f}}};
    for (const auto& [hz, amp] : orders) {
        const double phase = rng.unit();
        for (std::size_t i = 0; i < length; ++i) out[i] += amp * sine.at(phase + hz * static_cast<double>(i) / kRate);
    }

    // Mechanical clatter: filtered noise pulsing with the firings.
    std::vector<float> clatter(length);
    for (float& v : clatter) v = rng.next();
    filterLoop(clatter, Biquad::lowPass(3000.0f, 0.7f, kRateF));
    for (std::size_t i = 0; i < length; ++i) {
        const float pulse = 0.5f + 0.5f * sine.at(0.25 + 48.0 * static_cast<double>(i) / kRate);
        out[i] += 0.12f * pulse * pulse * clatter[i];
    }

    dsp::dcBlock(out, kRateF, true);
    dsp::normalise(out, 0.9f);
    return makeClip("engine", std::move(out));
}

AudioClipPtr Synth::horn() {
    std::size_t loopStart = 0;
    return makeClip("horn", hornSamples(true, loopStart));
}

AudioClipPtr Synth::hornLoop() {
    std::size_t loopStart = 0;
    auto samples = hornSamples(false, loopStart);
    return makeClip("hornLoop", std::move(samples), loopStart);
}

AudioClipPtr Synth::brakeHiss() {
    const std::size_t length = samplesFor(1.0);
    std::vector<float> out(length, 0.0f);
    SynthNoise rng(23);
    Biquad hp = Biquad::highPass(1200.0f, 0.7f, kRateF);
    Biquad air = Biquad::highPass(6000.0f, 0.7f, kRateF);
    Biquad bp = Biquad::bandPass(5500.0f, 0.9f, kRateF);
    for (std::size_t i = 0; i < length; ++i) {
        const float t = static_cast<float>(i) / kRateF;
        // The jet drops in pitch as the reservoir empties.
        if (i % 32 == 0) bp.retune(Biquad::bandPass(3000.0f + 2500.0f * std::exp(-t / 0.25f), 0.9f, kRateF));
        const float x = hp.process(rng.next());
        const float v = 0.75f * bp.process(x) + 0.25f * air.process(x);
        const float env = dsp::smoothStep(t / 0.006f) * (0.3f + 0.7f * std::exp(-t / 0.10f)) * std::exp(-t / 0.45f);
        out[i] = v * env;
    }
    // The valve's pop as it opens.
    addRing(out, 0.0, 140.0, 0.025, 0.25f, 0.001);
    addRing(out, 0.0, 330.0, 0.010, 0.15f, 0.0008);
    fadeOutTail(out, 0.08);
    dsp::normalise(out, 0.7f);
    return makeClip("brakeHiss", std::move(out));
}

AudioClipPtr Synth::indicator() {
    // One relay cycle at 1.5 Hz: a sharp tick as the contact closes, a duller tock as it opens,
    // each with a small bounce.
    const std::size_t length = samplesFor(1.0 / 1.5);
    std::vector<float> out(length, 0.0f);
    SynthNoise rng(31);
    auto click = [&](double start, float scale, double hzA, double hzB, double hzC) {
        addRing(out, start, hzA, 0.0035, 1.0f * scale, 0.00025);
        addRing(out, start, hzB, 0.0070, 0.6f * scale, 0.00025);
        addRing(out, start, hzC, 0.0120, 0.35f * scale, 0.0004);
        addNoiseBurst(out, start, 4000.0, 0.0012, 0.6f * scale, rng);
    };
    click(0.0, 1.0f, 3100.0, 1450.0, 520.0);
    click(0.0028 * kRate, 0.35f, 3100.0, 1450.0, 520.0);
    const double tock = static_cast<double>(length) / 2;
    click(tock, 0.75f, 2300.0, 980.0, 380.0);
    click(tock + 0.0035 * kRate, 0.3f, 2300.0, 980.0, 380.0);
    dsp::normalise(out, 0.6f);
    return makeClip("indicator", std::move(out));
}

AudioClipPtr Synth::buttonClick() {
    std::vector<float> out(samplesFor(0.05), 0.0f);
    SynthNoise rng(41);
    addRing(out, 0.0, 1900.0, 0.0025, 1.0f, 0.0004);
    addRing(out, 0.0, 3800.0, 0.0012, 0.3f, 0.0004);
    addRing(out, 0.0, 650.0, 0.0060, 0.35f, 0.0006);
    addNoiseBurst(out, 0.0, 4500.0, 0.0010, 0.3f, rng);
    fadeOutTail(out, 0.005);
    dsp::normalise(out, 0.45f);
    return makeClip("buttonClick", std::move(out));
}

namespace {

void addCoin(std::vector<float>& out, double at, double pitch, float amp) {
    addBell(out, at, 987.77 * pitch, 0.7f * amp, 0.06);          // B5, cut short by
    addBell(out, at + 0.075, 1318.51 * pitch, 1.0f * amp, 0.30); // E6, which rings on
    addBell(out, at + 0.14, 1975.53 * pitch, 0.22f * amp, 0.15);
    addBell(out, at + 0.20, 2637.02 * pitch, 0.15f * amp, 0.12);
    addBell(out, at + 0.26, 1661.22 * pitch, 0.18f * amp, 0.20);
}

}  // namespace

AudioClipPtr Synth::coins() {
    std::vector<float> out(samplesFor(0.9), 0.0f);
    addCoin(out, 0.0, 1.0, 1.0f);
    fadeOutTail(out, 0.05);
    dsp::normalise(out, 0.7f);
    return makeClip("coins", std::move(out));
}

AudioClipPtr Synth::moneyEarned() {
    std::vector<float> out(samplesFor(1.3), 0.0f);
    addCoin(out, 0.0, 1.0, 1.0f);
    addCoin(out, 0.13, 1.12246, 0.8f);  // a tone up
    addCoin(out, 0.26, 1.33484, 0.7f);  // a fourth up
    fadeOutTail(out, 0.06);
    dsp::normalise(out, 0.7f);
    return makeClip("moneyEarned", std::move(out));
}

AudioClipPtr Synth::timeOutWarning() {
    std::vector<float> out(samplesFor(0.56), 0.0f);
    const Wavetable tone({1.0f, 0.12f, 0.2f});
    const std::size_t beep = samplesFor(0.11);
    for (int b = 0; b < 3; ++b) {
        const std::size_t first = samplesFor(0.2 * b);
        for (std::size_t k = 0; k < beep; ++k) {
            const float t = static_cast<float>(k) / kRateF;
            const float env = dsp::smoothStep(t / 0.005f) * dsp::smoothStep((0.11f - t) / 0.015f);
            out[first + k] += env * tone.at(880.0 * t);
        }
    }
    dsp::normalise(out, 0.6f);
    return makeClip("timeOutWarning", std::move(out));
}

AudioClipPtr Synth::reverseBeep() {
    // A plain, slightly hollow tone near 1.1 kHz that cuts through traffic noise; silent
    // at both ends, so the loop is seamless.
    std::vector<float> out(samplesFor(1.0), 0.0f);
    const Wavetable tone({1.0f, 0.0f, 0.25f});
    const std::size_t beep = samplesFor(0.5);
    for (std::size_t k = 0; k < beep; ++k) {
        const float t = static_cast<float>(k) / kRateF;
        const float env = dsp::smoothStep(t / 0.006f) * dsp::smoothStep((0.5f - t) / 0.012f);
        out[k] = env * tone.at(1100.0 * t);
    }
    dsp::normalise(out, 0.6f);
    return makeClip("reverseBeep", std::move(out));
}

AudioClipPtr Synth::letsGo() {
    std::vector<float> out(samplesFor(1.0), 0.0f);
    // C5 E5 G5 rising into a held C6 over a low C.
    const std::array<double, 3> run{523.25, 659.26, 783.99};
    for (std::size_t k = 0; k < run.size(); ++k) addPluck(out, 0.09 * k, run[k], 0.7f, 0.12);
    addPluck(out, 0.27, 1046.50, 0.9f, 0.35);
    addPluck(out, 0.27, 783.99, 0.4f, 0.30);
    addPluck(out, 0.27, 261.63, 0.5f, 0.35);
    addBell(out, 0.27, 2093.0, 0.12f, 0.25);
    fadeOutTail(out, 0.08);
    dsp::normalise(out, 0.7f);
    return makeClip("letsGo", std::move(out));
}

AudioClipPtr Synth::musicDrive1() { return MusicSynth::render(MusicSynth::drive1()); }
AudioClipPtr Synth::musicDrive2() { return MusicSynth::render(MusicSynth::drive2()); }
AudioClipPtr Synth::musicMenu() { return MusicSynth::render(MusicSynth::menu()); }

std::vector<AudioClipPtr> Synth::all() {
    // The music takes most of the time; each song renders on its own thread.
    auto drive1 = std::async(backgroundLaunch(), &Synth::musicDrive1);
    auto drive2 = std::async(backgroundLaunch(), &Synth::musicDrive2);
    auto menu = std::async(backgroundLaunch(), &Synth::musicMenu);
    std::vector<AudioClipPtr> clips{engine(), horn(), hornLoop(), brakeHiss(), indicator(), buttonClick(),
                                    coins(), moneyEarned(), timeOutWarning(), reverseBeep(), letsGo()};
    clips.push_back(drive1.get());
    clips.push_back(drive2.get());
    clips.push_back(menu.get());
    return clips;
}

}  // namespace cb
