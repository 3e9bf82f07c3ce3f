#pragma once
#include "platform/audio/AudioClip.h"

namespace cb::content {

/// The game's clips, synthesised once and shared by every scene.
struct Sounds {
    AudioClipPtr engine, horn, brakeHiss, indicator, reverseBeep, click, coins, moneyEarned, timeOut, letsGo;
    AudioClipPtr musicDrive1, musicDrive2, musicMenu;
    AudioClipPtr carHorn;  // a car behind that wants the bus to move on
};
const Sounds& sounds();
/// Starts synthesising the clips on a thread of their own, so that the first scene to use
/// them (the menu, after the splash) does not wait; sounds() waits for what is not done.
void prepareSounds();
/// Before the clips are first made: the songs become silence (no device, no window).
void leaveOutMusic();
/// Waits for a synthesis that prepareSounds started: before the process ends, since the
/// thread uses the synthesiser's own tables.
void waitForSounds();

}  // namespace cb::content
