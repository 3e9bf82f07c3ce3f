/*
 * Builds a looping song as one buffer of samples, purely by synthesis. render() hands a Song to an
 * Arrangement, whose build() walks the bars twice: the first walk counts note uses, the second
 * renders each distinct note, caches it and adds it at its place into a dry, a reverb-send or a
 * melody buffer. master() then makes the echo and room sound from those buffers, mixes them and
 * sets the level. The random choices come from generators seeded from the song, which lets both
 * walks place the same notes.
 */
#include "platform/audio/MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/audio/Biquad.h"
#include "platform/audio/SynthDsp.h"
#include "platform/audio/SynthNoise.h"
#include "platform/audio/Wavetable.h"

namespace cb {

namespace {

constexpr int kRate = 44100;
constexpr float kRateF = static_cast<float>(kRate);
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};

// MIDI note 69 is 440 Hz and 12 notes double the frequency, so 60 gives about 261.6 Hz.
double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Rounds towards minus infinity, where plain division rounds towards zero: -1 / 7 is 0, but
// floorDiv(-1, 7) is -((1 + 6) / 7) = -1. `b` must be positive. The octave folding below relies on
// this, since d - 7 * floorDiv(d, 7) then stays in 0..6 for negative steps too.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/// Semitones above the tonic of scale step `d` (0 the tonic, 7 the octave above, -1 below).
int stepSemitones(int d) { return 12 * floorDiv(d, 7) + kMajor[static_cast<std::size_t>(d - 7 * floorDiv(d, 7))]; }

std::size_t seconds(double s) { return static_cast<std::size_t>(std::lround(s * kRate)); }

// Timbres, built once. Soft harmonic roll-offs keep the tops gentle.
const Wavetable& padWave() {
    // Harmonic k has strength exp(-k / 5) / k, so the second is about 0.41 of the first. The table
    // is built on the first call and shared by later ones.
    static const Wavetable w = [] {
        std::vector<float> h;
        for (int k = 1; k <= 24; ++k) h.push_back(static_cast<float>(std::exp(-k / 5.0) / k));
        return Wavetable(h);
    }();
    return w;
}
const Wavetable& bassWave() {
    static const Wavetable w({1.0f, 0.45f, 0.22f, 0.1f, 0.05f, 0.02f});
    return w;
}
const Wavetable& leadWave() {
    static const Wavetable w({1.0f, 0.32f, 0.16f, 0.07f, 0.035f, 0.015f});
    return w;
}

enum class Voice { Pad, Piano, Bass, Lead, Kick, Snare, Hat, OpenHat, Shaker, Brush };

/// One note of one instrument, from its onset to the end of its release.
std::vector<float> renderNote(Voice voice, int midi, std::size_t held, std::uint32_t seed) {
    const Wavetable& sine = Wavetable::sine();
    // Only the pitched voices use `hz` and the held time. Drums have fixed lengths, and the note
    // number reaches them only through the seed the caller makes from it.
    const double hz = midiHz(midi);
    const double heldSeconds = static_cast<double>(held) / kRate;
    SynthNoise rng(seed);
    std::vector<float> out;
    // Attack-release envelope over `held` samples plus `release` seconds.
    auto gate = [&](double t, double attack, double release) {
        // The attack is a straight rise, but the release ramp is squared, so halfway through it
        // the level is 0.25. It reaches zero at the held time plus `release`, which is where each
        // pitched voice's buffer ends. The release given here must match the tail added in
        // out.resize(), or the note stops with a click.
        const double a = std::min(1.0, t / attack);
        const double r = t < heldSeconds ? 1.0 : std::max(0.0, 1.0 - (t - heldSeconds) / release);
        return a * r * r;
    };
    // Decays are stepped by multiplying, not by calling exp() per sample.
    auto decay = [](double tau) { return std::exp(-1.0 / (tau * kRate)); };
    switch (voice) {
    case Voice::Pad: {
        out.resize(held + seconds(0.6));
        float lp = 0.0f;
        // Coefficient of a one-pole low-pass at 2200 Hz, about 0.27 at this sample rate.
        const float k = 1.0f - std::exp(-static_cast<float>(dsp::kTwoPi) * 2200.0f / kRateF);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Two voices a few cents apart give the slow chorus of a string pad.
            const float v = padWave().at(hz * 1.0035 * t) + padWave().at(hz * 0.9965 * t + 0.31);
            lp += k * (v - lp);
            const float swell = 0.85f + 0.15f * sine.at(0.4 * t);
            out[i] = 0.5f * lp * static_cast<float>(gate(t, 0.35, 0.6)) * swell;
        }
        break;
    }
    case Voice::Piano: {
        out.resize(held + seconds(0.35));
        const double dIndex = decay(0.25), dTine = decay(0.03), dBody = decay(0.9);
        double eIndex = 1.0, eTine = 1.0, eBody = 1.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The sine is phase-modulated by another at the same pitch. The index falls from 1.3
            // towards 0.2, so a note starts bright and turns mellow.
            const double index = 1.1 * eIndex + 0.2;
            const float mod = static_cast<float>(index) * sine.at(hz * t);
            const float tine = 0.06f * static_cast<float>(eTine) * sine.at(hz * 7.0 * t);
            // `mod` is in radians while the table is read in cycles, hence the division by two pi.
            out[i] = static_cast<float>(gate(t, 0.003, 0.35) * eBody) * (sine.at(hz * t + mod / dsp::kTwoPi) + tine);
            eIndex *= dIndex; eTine *= dTine; eBody *= dBody;
        }
        break;
    }
    case Voice::Bass: {
        out.resize(held + seconds(0.08));
        const double d = decay(0.15);
        double e = 1.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The level settles from 1.0 to 0.7 while the note is held, instead of dying away as
            // the piano does.
            out[i] = static_cast<float>(gate(t, 0.005, 0.08) * (0.7 + 0.3 * e)) * bassWave().at(hz * t);
            e *= d;
        }
        break;
    }
    case Voice::Lead: {
        out.resize(held + seconds(0.15));
        double phase = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Vibrato creeps in on held notes only, as a singer or flautist would.
            const double depth = 0.005 * std::clamp((t - 0.18) / 0.3, 0.0, 1.0);
            // The phase is summed sample by sample because the frequency changes. Multiplying the
            // current frequency by t would turn a small vibrato into a pitch swing that grows with
            // time.
            phase += hz * (1.0 + depth * sine.at(5.2 * t)) / kRate;
            out[i] = static_cast<float>(gate(t, 0.02, 0.15)) * leadWave().at(phase);
        }
        break;
    }
    case Voice::Kick: {
        out.resize(seconds(0.35));
        double phase = 0.0;
        const double dSweep = decay(0.03), dBody = decay(0.16);
        double eSweep = 1.0, eBody = 1.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // The pitch drops from 123 Hz towards 48 Hz with a time constant of 0.03 s, so the
            // phase has to be summed here too.
            phase += (48.0 + 75.0 * eSweep) / kRate;
            out[i] = static_cast<float>(std::min(1.0, t / 0.001) * eBody) * sine.at(phase);
            eSweep *= dSweep; eBody *= dBody;
        }
        break;
    }
    case Voice::Snare:
    case Voice::Brush: {
        const bool brush = voice == Voice::Brush;
        out.resize(seconds(brush ? 0.3 : 0.25));
        Biquad bp = Biquad::bandPass(brush ? 2600.0f : 1900.0f, brush ? 0.5f : 0.7f, kRateF);
        Biquad hp = Biquad::highPass(5000.0f, 0.7f, kRateF);
        const double dBody = decay(0.045), dRattle = decay(brush ? 0.11 : 0.08), dSizzle = decay(0.05);
        double eBody = 0.5, eRattle = 1.2, eSizzle = 0.35;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // One noise value feeds both filters, so it must be drawn once per sample, outside the
            // expression below.
            const float n = rng.next();
            const double attack = std::min(1.0, t / (brush ? 0.006 : 0.0008));
            const float body = brush ? 0.0f : static_cast<float>(eBody) * sine.at(185.0 * t);
            const float v = body + static_cast<float>(eRattle) * bp.process(n) + static_cast<float>(eSizzle) * hp.process(n);
            out[i] = static_cast<float>(attack) * v;
            eBody *= dBody; eRattle *= dRattle; eSizzle *= dSizzle;
        }
        break;
    }
    case Voice::Hat:
    case Voice::OpenHat:
    case Voice::Shaker: {
        const double tau = voice == Voice::Hat ? 0.022 : voice == Voice::OpenHat ? 0.09 : 0.04;
        // After six time constants exp(-6), about 0.25% of the level, is left, so the buffer can
        // end without a fade. A closed hat lasts 0.132 s.
        out.resize(seconds(tau * 6.0));
        Biquad f = voice == Voice::Shaker ? Biquad::bandPass(6500.0f, 1.2f, kRateF)
                                          : Biquad::highPass(7500.0f, 0.7f, kRateF);
        const double attack = voice == Voice::Shaker ? 0.008 : 0.0005;
        const double d = decay(tau);
        double e = 1.0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            out[i] = static_cast<float>(std::min(1.0, t / attack) * e) * f.process(rng.next());
            e *= d;
        }
        break;
    }
    }
    return out;
}

/// Everything that goes into one song's loop.
class Arrangement {
public:
    // `song` is kept by reference and must outlive this object. At 118 bpm a beat rounds to 22424
    // samples, so 16 bars take 22424 * 4 * 16 = 1435136. Rounding the beat and not the total makes
    // the loop a whole number of equal beats.
    explicit Arrangement(const MusicSynth::Song& song)
        : song_(song),
          beat_(static_cast<std::size_t>(std::lround(60.0 / song.bpm * kRate))),
          length_(beat_ * 4 * song.chords.size()),
          dry_(length_, 0.0f),
          send_(length_, 0.0f) {}

    // Can be called only once per object, because master() moves dry_ out and frees send_.
    std::vector<float> build() {
        // A first pass only counts how often each note is placed, so that the second can drop
        // a rendered note after its last use instead of holding every note of the song.
        counting_ = true;
        arrange();
        counting_ = false;
        // This pass must place exactly the notes the first one counted, or uses_ no longer tells
        // which use is the last.
        arrange();
        return master();
    }

private:
    using Voicing = std::vector<int>;  // MIDI notes, low to high
    // `step` and `length` are in sixteenths of a bar, and `gain` is relative to the instrument's
    // own level.
    struct Hit { double step; double length; int midi; float gain; };

    /// Where 16th `step` of `bar` starts, with swing on the off 16ths or 8ths.
    long long at(std::size_t bar, double step) const {
        double s = step;
        // Only Lounge swings, and only on steps 2, 6, 10 and 14. At 84 bpm a sixteenth is 7875
        // samples, so these start about 2756 samples (62 ms) late.
        if (song_.style == MusicSynth::Style::Lounge && static_cast<int>(step) % 4 == 2) s += 0.35;
        return static_cast<long long>(std::lround((static_cast<double>(bar) * 16.0 + s) * sixteenth()));
    }
    /// The melody shape over `bar`: sections with no melody hand the tune to the piano.
    int shapeAt(std::size_t bar) const {
        const std::size_t phrase = bar / 4;
        return phrase < song_.phrases.size() ? song_.phrases[phrase] : -1;
    }
    double sixteenth() const { return static_cast<double>(beat_) / 4.0; }
    std::size_t steps(double n) const { return static_cast<std::size_t>(std::lround(n * sixteenth())); }

    void arrange() {
        Voicing previous{};
        for (std::size_t bar = 0; bar < song_.chords.size(); ++bar) {
            // Each voicing is chosen by its distance from the one before, so the bars have to be
            // visited in order.
            const Voicing v = voiceChord(song_.chords[bar], previous);
            previous = v;
            chordsAndBass(bar, v);
            drums(bar);
        }
        // The melody comes last: its buffer is only needed from here on.
        if (!counting_) lead_.assign(length_, 0.0f);
        melody();
    }

    void note(Voice voice, int midi, long long start, std::size_t held, float gain, float send) {
        // The gain is left out of the key since it is applied when the note is added, so loud and
        // soft uses share one rendering. The seed depends only on the song and `midi`, so equal
        // keys stand for equal samples.
        const auto key = std::make_tuple(static_cast<int>(voice), midi, held);
        if (counting_) {
            ++uses_[key];
            return;
        }
        auto it = cache_.find(key);
        if (it == cache_.end())
            it = cache_.emplace(key, renderNote(voice, midi, held, song_.seed * 31u + static_cast<std::uint32_t>(midi))).first;
        dsp::addCircular(voice == Voice::Lead ? lead_ : dry_, start, it->second, gain);
        if (send > 0.0f) dsp::addCircular(send_, start, it->second, gain * send);
        // Must follow both additions, which still read the samples through `it`.
        if (--uses_[key] == 0) cache_.erase(it);
    }

    std::vector<int> chordSteps(int degree) const {
        // Stacks thirds within the scale, so the scale decides between major and minor. Degree 4
        // gives steps 4, 6, 8, which are 7, 11 and 14 semitones above the tonic. Steps may pass 6,
        // and callers that need the scale degree reduce them modulo 7.
        std::vector<int> s{degree, degree + 2, degree + 4};
        if (song_.sevenths) s.push_back(degree + 6);
        return s;
    }

    /// The chord's notes around middle C, in the inversion closest to the last chord so the
    /// pad moves smoothly.
    Voicing voiceChord(int degree, const Voicing& previous) const {
        const int base = song_.tonic - 12 * floorDiv(song_.tonic - 55, 12);  // tonic in 55..66
        Voicing best;
        int bestCost = 1 << 30;
        const auto steps = chordSteps(degree);
        // Tries each chord note as the lowest. For the first bar with tonic 62 and degree 0, the
        // candidates end up as 62 66 69, 54 57 62 and 57 62 66. Their costs are 5, 3 and 0, so the
        // last is taken.
        for (std::size_t inv = 0; inv < steps.size(); ++inv) {
            Voicing v;
            for (std::size_t k = 0; k < steps.size(); ++k) {
                int n = base + stepSemitones(steps[(inv + k) % steps.size()]);
                while (!v.empty() && n <= v.back()) n += 12;
                v.push_back(n);
            }
            while (v.front() > 60) for (int& n : v) n -= 12;
            while (v.front() < 52) for (int& n : v) n += 12;
            // The lowest note is now in 52..63. One above 60 has gone down an octave and, if that
            // took it below 52, has come back up, as 62 does by way of 50.
            int cost = 0;
            if (previous.empty()) cost = std::abs(v.front() - 57);
            else
                for (std::size_t k = 0; k < v.size(); ++k) cost += std::abs(v[k] - previous[std::min(k, previous.size() - 1)]);
            // The strict comparison keeps the earlier inversion when two cost the same.
            if (cost < bestCost) { bestCost = cost; best = v; }
        }
        return best;
    }

    void chordsAndBass(std::size_t bar, const Voicing& v) {
        const int degree = song_.chords[bar];
        // Folds the chord's root into 36..47. Tonic 62 with degree 4 is 62 + 7 = 69, and
        // floorDiv(33, 12) = 2 octaves are taken off, leaving 45.
        const int root = song_.tonic + stepSemitones(degree) - 12 * floorDiv(song_.tonic + stepSemitones(degree) - 36, 12);
        const int fifth = root + 7;
        // Measured along the scale, so it is 4 semitones above the root for degree 0 but 3 for
        // degree 1.
        const int third = root + stepSemitones(degree + 2) - stepSemitones(degree);
        const float padGain = song_.style == MusicSynth::Style::Lounge ? 0.075f : 0.05f;
        for (int n : v) note(Voice::Pad, n, at(bar, 0), steps(16), padGain, 0.6f);

        std::vector<Hit> bass, piano;
        switch (song_.style) {
        case MusicSynth::Style::Pop:
            bass = {{0, 2.5, root, 1.0f}, {3, 1, root, 0.6f}, {6, 1.5, root, 0.8f}, {8, 2.5, fifth, 0.9f},
                    {10, 1.5, root, 0.7f}, {12, 1.5, root + 12, 0.8f}, {14, 1.5, fifth, 0.7f}};
            arpeggio(v, piano);
            break;
        case MusicSynth::Style::Drive:
            for (int k = 0; k < 8; ++k)
                bass.push_back({2.0 * k, 1.2, (k == 3 || k == 7) ? root + 12 : root, k % 2 ? 0.7f : 1.0f});
            // Without a melody the piano carries the bar with the arpeggio. Otherwise it only
            // plays short chords on the off-beats, out of the tune's way.
            if (shapeAt(bar) < 0) {
                arpeggio(v, piano);
            } else {
                for (double st : {2.0, 6.0, 10.0, 14.0})
                    for (int n : v) piano.push_back({st, 1.0, n + 12, 0.45f});
            }
            break;
        case MusicSynth::Style::Lounge: {
            bass = {{0, 5.5, root, 1.0f}, {6, 1.5, fifth, 0.7f}, {8, 7.5, third + 12, 0.85f}};
            for (int n : v) piano.push_back({0, 6, n + 12, 0.45f});
            // Walks down a four-note chord from the top. With a triad the modulo turns index 3
            // into 0, so the lowest note comes first instead of an access past the end.
            const std::array<int, 4> down{3, 2, 1, 0};
            for (int k = 0; k < 4; ++k)
                piano.push_back({8.0 + 2.0 * k, 2.5, v[static_cast<std::size_t>(down[k]) % v.size()] + 12, 0.55f});
            break;
        }
        }
        for (const Hit& h : bass) note(Voice::Bass, h.midi, at(bar, h.step), steps(h.length), 0.30f * h.gain, 0.0f);
        const float pianoGain = shapeAt(bar) < 0 ? 0.17f : 0.11f;
        for (const Hit& h : piano) note(Voice::Piano, h.midi, at(bar, h.step), steps(h.length), pianoGain * h.gain, 0.5f);
    }

    /// Eighth notes up and down the chord, an octave above the pad.
    static void arpeggio(const Voicing& v, std::vector<Hit>& piano) {
        // For the voicing 57 62 66 the line is 69 74 78 81 78 74 69 74. The octave note added
        // below serves as index 3 of a triad, while a four-note chord has its own top note there.
        const std::array<int, 8> up{0, 1, 2, 3, 2, 1, 0, 1};
        Voicing arp = v;
        arp.push_back(v.front() + 12);
        for (int k = 0; k < 8; ++k)
            piano.push_back({2.0 * k, 1.5, arp[static_cast<std::size_t>(up[k]) % arp.size()] + 12, k % 2 ? 0.65f : 0.85f});
    }

    void drums(std::size_t bar) {
        // Seeded afresh for each bar, so the counting pass and the rendering pass draw the same
        // values.
        SynthNoise rng(song_.seed + 977u * static_cast<std::uint32_t>(bar));
        const bool fill = bar % 8 == 7;
        const int shape = shapeAt(bar);  // the second melody shape lifts the groove a little
        // The note number does not tune a drum, it only selects a noise seed. Drawing it from a
        // small set gives some variety while the cached renderings can still be reused. The held
        // length is 0 because drums ignore it.
        auto hit = [&](Voice v, double step, float gain, float send = 0.1f) {
            // Every hit its own noise, with a little velocity play.
            note(v, 60 + rng.below(6), at(bar, step), 0, gain * (0.9f + 0.1f * rng.next()), send);
        };
        switch (song_.style) {
        case MusicSynth::Style::Pop:
            hit(Voice::Kick, 0, 0.55f, 0.0f);
            hit(Voice::Kick, 8, 0.5f, 0.0f);
            if (bar % 2) hit(Voice::Kick, 10, 0.35f, 0.0f);
            hit(Voice::Snare, 4, 0.22f);
            hit(Voice::Snare, 12, 0.22f);
            // In every fourth bar the hat on step 14 is an open one, leading into the next bar.
            for (int k = 0; k < 16; k += 2) hit(bar % 4 == 3 && k == 14 ? Voice::OpenHat : Voice::Hat, k, k % 4 ? 0.06f : 0.09f);
            if (shape == 1) for (int k = 3; k < 16; k += 4) hit(Voice::Hat, k, 0.03f);
            if (fill) for (double st : {13.0, 14.0, 15.0}) hit(Voice::Snare, st, 0.10f + 0.03f * static_cast<float>(st - 13));
            break;
        case MusicSynth::Style::Drive:
            hit(Voice::Kick, 0, 0.55f, 0.0f);
            if (shape >= 0) hit(Voice::Kick, 6, 0.35f, 0.0f);
            hit(Voice::Kick, 8, 0.5f, 0.0f);
            hit(Voice::Snare, 4, 0.24f);
            hit(Voice::Snare, 12, 0.24f);
            for (int k = 0; k < 16; ++k) {
                if (shape < 0 && k % 2) continue;  // the piano's section breathes
                const bool open = shape == 1 && k % 4 == 2;
                hit(open ? Voice::OpenHat : Voice::Hat, k, open ? 0.05f : k % 2 ? 0.035f : 0.07f);
            }
            if (fill) { hit(Voice::Snare, 14, 0.12f); hit(Voice::Snare, 15, 0.16f); }
            break;
        case MusicSynth::Style::Lounge:
            hit(Voice::Kick, 0, 0.38f, 0.0f);
            hit(Voice::Kick, 10, 0.25f, 0.0f);
            hit(Voice::Brush, 4, 0.12f, 0.3f);
            hit(Voice::Brush, 12, 0.12f, 0.3f);
            for (int k = 0; k < 16; k += 2) hit(Voice::Shaker, k, k % 4 ? 0.035f : 0.055f);
            break;
        }
    }

    /// A melody written over the chords: chord tones on the strong beats, steps between them,
    /// shaped as an arch per phrase. A phrase shape is drawn from the same seed each time it
    /// comes back, so over the same chords it repeats like a real tune.
    void melody() {
        struct Slot { double step; double length; };
        static const std::array<std::vector<Slot>, 6> rhythms{{
            {{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 4}},
            {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 6}, {14, 2}},
            {{0, 6}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
            {{0, 4}, {4, 4}, {8, 8}},
            {{2, 2}, {4, 2}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
            {{0, 3}, {3, 3}, {6, 2}, {8, 8}},
        }};
        static const std::array<std::array<int, 4>, 2> shapes{{{0, 1, 0, 3}, {2, 4, 2, 5}}};
        // Contour targets at the start of each bar and at the phrase end, per shape.
        static const std::array<std::array<int, 5>, 2> arches{{{2, 4, 6, 3, 0}, {4, 7, 5, 3, 1}}};
        const bool lounge = song_.style == MusicSynth::Style::Lounge;
        const float gain = lounge ? 0.16f : 0.2f;
        // Folds the tonic into 60..71 and adds an octave, so scale step 0 lies in 72..83. Tonic 62
        // becomes 74.
        const int tonic = song_.tonic + 12 - 12 * floorDiv(song_.tonic - 60, 12);  // melody an octave above the chords

        for (std::size_t phrase = 0; phrase < song_.phrases.size(); ++phrase) {
            const int shape = song_.phrases[phrase];
            if (shape < 0) continue;
            // The shape indexes tables with two entries, so only 0 and 1 are valid once negative
            // values have been skipped.
            const auto& arch = arches[static_cast<std::size_t>(shape)];
            // The seed depends on the shape and not on the phrase number, which is what makes a
            // shape come back as the same tune. Adding or removing a draw below changes the notes
            // that follow it.
            SynthNoise rng(song_.seed * 7919u + static_cast<std::uint32_t>(shape) * 104729u);
            int current = arch[0];
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t bar = phrase * 4 + k;
                // The last phrase may be cut short when the chord count is not a multiple of four.
                if (bar >= song_.chords.size()) break;
                const auto tones = chordSteps(song_.chords[bar]);
                const auto& rhythm = rhythms[static_cast<std::size_t>(shapes[static_cast<std::size_t>(shape)][k])];
                for (std::size_t j = 0; j < rhythm.size(); ++j) {
                    const Slot& slot = rhythm[j];
                    const bool final = k == 3 && j + 1 == rhythm.size();
                    const double along = slot.step / 16.0;
                    // Moves in a straight line from this bar's contour value to the next. In the
                    // third bar of shape 0 it runs from 6 to 3, so at step 8 it is 4.5, rounded to
                    // 5. The fourth bar reads arch[4], hence five values per arch.
                    const int target = final ? arch[4]
                                             : static_cast<int>(std::lround(arch[k] + (arch[k + 1] - arch[k]) * along));
                    const bool strong = static_cast<int>(slot.step) % 8 == 0 || slot.length >= 4;
                    // The generator is asked only for slots that are not strong; a quarter of
                    // those take a chord tone as well.
                    if (strong || rng.unit() < 0.25f) {
                        int best = current;
                        float bestCost = 1e9f;
                        // Candidates run from three scale steps below the tonic to nine above it,
                        // the same range the clamp below keeps for passing steps.
                        for (int c = -3; c <= 9; ++c) {
                            const int m = c - 7 * floorDiv(c, 7);
                            const bool chordTone = std::any_of(tones.begin(), tones.end(), [&](int t) { return t % 7 == m; });
                            if (!chordTone) continue;
                            // Follow the contour, prefer small leaps, and rarely sit on one note.
                            float cost = std::abs(c - target) + 0.4f * std::abs(c - current) + 1.2f * rng.unit();
                            // With current and target both 4 over degree 0, staying costs 1.5 and
                            // moving to 2 costs 2 + 0.8 = 2.8, before the random part of up to
                            // about 1.2. Repeating a note is thus discouraged, not ruled out.
                            if (c == current && !final) cost += 1.5f;
                            // The closing note replaces the cost with one that has no random part,
                            // so it takes the chord tone nearest the contour's end, and the
                            // current note only settles ties in distance. With target 0 over
                            // degree 4, steps -1 and 1 are equally near, and coming from 3 the
                            // choice is 1.
                            if (final) cost = 3.0f * std::abs(c - target) + 0.3f * std::abs(c - current);
                            if (cost < bestCost) { bestCost = cost; best = c; }
                        }
                        current = best;
                    } else {
                        // A passing or neighbour step on the weak beats.
                        current += target > current ? 1 : target < current ? -1 : (rng.unit() < 0.5f ? 1 : -1);
                        // A step taken at the edge of the range would otherwise drift outside it.
                        current = std::clamp(current, -3, 9);
                    }
                    // Sounding for 0.9 of the slot parts the notes from each other. The send is 0
                    // because master() feeds the melody to the room itself, together with its
                    // echo.
                    note(Voice::Lead, tonic + stepSemitones(current), at(bar, slot.step),
                         steps(slot.length * 0.9), gain, 0.0f);
                }
            }
        }
    }

    /// Runs `stage` twice round a loop so its state wraps, writing on the second pass (`out`
    /// may be `in`: each sample is read before it is written).
    template <typename Stage>
    static void circular(std::vector<float>& in, std::vector<float>& out, Stage&& stage) {
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 0; i < in.size(); ++i) {
                const float y = stage(in[i]);
                // Writing on the first pass would break the in-place case, since the second pass
                // would then read processed samples instead of the input.
                if (pass == 1) out[i] = y;
            }
    }

    std::vector<float> master() {
        // Dotted-eighth echo on the melody, added to the send and the dry mix as it is made
        // (in the order the sums always had), so the song never holds a buffer for it.
        {
            // Three sixteenths of delay, which is 16818 samples or about 0.38 s at 118 bpm.
            std::vector<float> line(steps(3), 0.0f);
            std::size_t p = 0;
            // The first pass only fills the delay line, so on the second the echoes of the loop's
            // end are already sounding at its start. `p` must carry on between the passes.
            for (int pass = 0; pass < 2; ++pass)
                for (std::size_t i = 0; i < length_; ++i) {
                    const float x = lead_[i];
                    const float echo = line[p];
                    line[p] = x + 0.35f * echo;
                    if (++p == line.size()) p = 0;
                    if (pass == 1) {
                        send_[i] += 0.5f * x + 0.3f * echo;
                        dry_[i] = dry_[i] + x + 0.3f * echo;
                    }
                }
        }
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<float>().swap(lead_);
        // A small room: four damped combs into two all-passes, in place of the send.
        std::vector<float>& room = send_;
        {
            struct Comb { std::vector<float> line; std::size_t p = 0; float damp = 0.0f; };
            std::array<Comb, 4> combs;
            // The delays are about 32 to 37 ms and all differ, so the repeats of the four combs do
            // not fall together into one audible beat.
            const std::array<std::size_t, 4> combLen{1557, 1617, 1491, 1422};
            for (std::size_t k = 0; k < 4; ++k) combs[k].line.assign(combLen[k], 0.0f);
            std::array<std::vector<float>, 2> ap{std::vector<float>(556, 0.0f), std::vector<float>(441, 0.0f)};
            std::array<std::size_t, 2> apPos{0, 0};
            const float feedback = song_.style == MusicSynth::Style::Lounge ? 0.84f : 0.8f;
            circular(send_, room, [&](float x) {
                float sum = 0.0f;
                for (Comb& c : combs) {
                    const float y = c.line[c.p];
                    // A low-pass inside the feedback path makes high notes fade sooner than low
                    // ones. Its weights add up to 1, so the loop gain is at most `feedback`, which
                    // must stay below 1 for the tail to die away.
                    c.damp = y * 0.7f + c.damp * 0.3f;
                    c.line[c.p] = x + feedback * c.damp;
                    if (++c.p == c.line.size()) c.p = 0;
                    sum += y;
                }
                float v = sum * 0.25f;
                for (std::size_t k = 0; k < 2; ++k) {
                    const float b = ap[k][apPos[k]];
                    ap[k][apPos[k]] = v + 0.5f * b;
                    v = b - 0.5f * v;
                    if (++apPos[k] == ap[k].size()) apPos[k] = 0;
                }
                return v;
            });
        }
        const float wet = song_.style == MusicSynth::Style::Lounge ? 0.45f : 0.3f;
        std::vector<float> mix = std::move(dry_);
        // `room` is another name for send_, so it has to be read before the buffer is freed on the
        // next line.
        for (std::size_t i = 0; i < length_; ++i) mix[i] = mix[i] + wet * room[i];
        std::vector<float>().swap(send_);
        dsp::dcBlock(mix, kRateF, true);
        dsp::normalise(mix, 1.0f);
        // Round off the drum peaks a little, then leave headroom.
        for (float& v : mix) v = dsp::soften(v, 1.4f);
        // Softening changes the peaks, so the level has to be set again afterwards.
        dsp::normalise(mix, 0.8f);
        return mix;
    }

    const MusicSynth::Song& song_;
    // Members are initialised in the order they are declared: length_ needs beat_, and the buffers
    // need length_.
    std::size_t beat_;
    std::size_t length_;
    std::vector<float> dry_, send_, lead_;
    using NoteKey = std::tuple<int, int, std::size_t>;  // voice, MIDI note, samples held
    std::map<NoteKey, std::vector<float>> cache_;
    // Uses still to come for each note. The counting pass raises the numbers and the rendering
    // pass brings them back to zero, at which point the note leaves cache_.
    std::map<NoteKey, int> uses_;
    bool counting_ = false;
};

}  // namespace

MusicSynth::Song MusicSynth::drive1() {
    Song s;
    s.name = "musicDrive1";
    s.bpm = 118.0;
    s.tonic = 62;  // D
    // I V vi IV twice, then IV V iii vi, ii IV V V turning back to I.
    s.chords = {0, 4, 5, 3, 0, 4, 5, 3, 3, 4, 2, 5, 1, 3, 4, 4};
    s.style = Style::Pop;
    s.seed = 101;
    s.phrases = {0, 0, 1, 0};
    return s;
}

MusicSynth::Song MusicSynth::drive2() {
    Song s;
    s.name = "musicDrive2";
    s.bpm = 132.0;
    s.tonic = 65;  // F
    s.chords = {0, 5, 3, 4, 0, 5, 1, 4, 3, 4, 2, 5, 1, 4, 0, 0, 5, 3, 0, 4, 5, 3, 1, 4};
    s.style = Style::Drive;
    s.seed = 202;
    // Six phrases cover the 24 bars. The -1 leaves bars 17 to 20 to the piano arpeggio.
    s.phrases = {0, 0, 1, 0, -1, 1};
    return s;
}

MusicSynth::Song MusicSynth::menu() {
    Song s;
    s.name = "musicMenu";
    s.bpm = 84.0;
    s.tonic = 60;  // C
    s.chords = {0, 5, 1, 4, 0, 2, 3, 4, 3, 2, 1, 4};
    s.sevenths = true;
    s.style = Style::Lounge;
    s.seed = 303;
    // The last four of the twelve bars have no melody, so the piano plays louder there.
    s.phrases = {0, 1, -1};
    return s;
}

AudioClipPtr MusicSynth::render(const Song& song) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = song.name;
    clip->sampleRate = kRate;
    // Guards the division by the tempo and the empty song. In either case the clip keeps its name
    // and sample rate but gets no samples.
    if (!song.chords.empty() && song.bpm > 0.0) {
        clip->samples = Arrangement(song).build();
        clip->packSamples();
    }
    return clip;
}

}  // namespace cb
