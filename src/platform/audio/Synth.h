#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cb {

/// The game's sounds, synthesised in code at start-up (the game ships no sound files).
/// Every call builds a fresh clip; the same call always gives the same samples. Clips that
/// are meant to loop are seamless at their loop point.
class Synth {
public:
    /// Diesel bus engine at idle, loopable; the game plays it at pitch 0.65 to 1.65.
    static AudioClipPtr engine();
    /// Two-tone air horn, about 0.8 s, with a short release: for a single toot.
    static AudioClipPtr horn();
    /// The same horn without the release and with its loop start after the attack: loop it
    /// while the button is held and stop it on release.
    static AudioClipPtr hornLoop();
    /// Pressure-brake air release, about 1 s.
    static AudioClipPtr brakeHiss();
    /// Indicator relay tick and tock, one cycle, loopable at 1.5 Hz.
    static AudioClipPtr indicator();
    /// Short soft interface click.
    static AudioClipPtr buttonClick();
    /// Coin chime for the level reward.
    static AudioClipPtr coins();
    /// A cascade of coin chimes for money earned.
    static AudioClipPtr moneyEarned();
    /// A reversing warning: one 0.5 s beep and a pause, loopable (about one beep a second).
    static AudioClipPtr reverseBeep();
    /// Three short beeps for the time running out.
    static AudioClipPtr timeOutWarning();
    /// Short rising jingle when a level starts.
    static AudioClipPtr letsGo();
    /// Gameplay music: bright, D major, 118 bpm, loopable.
    static AudioClipPtr musicDrive1();
    /// Gameplay music: F major, 132 bpm, loopable.
    static AudioClipPtr musicDrive2();
    /// Relaxed menu music: C major with sevenths, 84 bpm, loopable.
    static AudioClipPtr musicMenu();

    /// Every clip above, each named as its function.
    static std::vector<AudioClipPtr> all();
};

}  // namespace cb
