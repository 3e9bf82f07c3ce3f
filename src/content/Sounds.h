#pragma once
#include "platform/audio/AudioClip.h"

namespace cb::content {

/// The game's clips, synthesised once and shared by every scene.
struct Sounds {
    AudioClipPtr engine, horn, brakeHiss, indicator, reverseBeep, click, coins, moneyEarned, timeOut, letsGo;
    AudioClipPtr musicMenu;
    AudioClipPtr carHorn;  // a car behind that wants the bus to move on
};
const Sounds& sounds();
/// Starts synthesising the clips on a thread of their own, so that the first scene to use
/// them (the menu, after the splash) does not wait; sounds() waits for what is not done.
void prepareSounds();
/// Before the clips are first made: the songs become silence (no device, no window).
void leaveOutMusic();
/// Waits for the syntheses that prepareSounds and prepareDriveMusic started: before the
/// process ends, since their threads use the synthesiser's own tables.
void waitForSounds();

/// A level's two songs. They are made apart from the other clips, on a thread of their own,
/// once a level is on its way, and let go when the menu comes back: the menu never holds them.
struct DriveMusic {
    AudioClipPtr musicDrive1, musicDrive2;
};
DriveMusic driveMusic();
/// Starts making the level's songs, so that driveMusic() finds them done.
void prepareDriveMusic();
bool driveMusicStarted();
/// Lets the songs go (a level still playing keeps its own); the next level makes them again.
void forgetDriveMusic();

}  // namespace cb::content
