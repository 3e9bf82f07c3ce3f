#pragma once
#include "platform/audio/AudioClip.h"

namespace cb::content {

/// The game's clips, synthesised once on first use and shared by every scene.
struct Sounds {
    AudioClipPtr engine, horn, brakeHiss, indicator, click, coins, moneyEarned, timeOut, letsGo;
    AudioClipPtr musicDrive1, musicDrive2, musicMenu;
};
const Sounds& sounds();

}  // namespace cb::content
