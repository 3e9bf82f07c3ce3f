#pragma once
#include <string_view>

#include "common/PrefKeys.h"

namespace cb {

class World;

/// The stored numbers the game uses as indexes or choices, checked where they are read. A
/// value outside the game's range (an edited or damaged store) is logged and replaced, in
/// the store too, by the value a fresh store would give, so a level or screen always starts
/// whole instead of failing half-way through its set-up.
namespace stored {

struct Range {
    std::string_view key;
    int lo, hi;    // the values the game knows
    int fallback;  // used instead of anything else
};

inline constexpr Range kLevel{keys::LevelToPlay, 0, 39, 0};
inline constexpr Range kMode{keys::ModeToPlay, 0, 3, 0};
inline constexpr Range kBusInGame{keys::BusToPlayInGame, 0, 3, 0};
inline constexpr Range kDriveMode{keys::DriveModeToPlay, 0, 1, 0};
// The steering wheel is what the first start chooses.
inline constexpr Range kSteeringMode{keys::SteeringModeToPlay, 0, 1, 1};
// 0: no avatar chosen yet.
inline constexpr Range kAvatar{keys::Avatarr, 0, 4, 0};

/// The stored value of `range.key`, mended first when it is out of range.
int read(World& world, const Range& range);

}  // namespace stored
}  // namespace cb
