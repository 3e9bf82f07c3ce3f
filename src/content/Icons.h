#pragma once
#include "platform/render/IconSet.h"

namespace cb::content {

/// The game's interface icons: the controls of the driving screen, the menus' buttons,
/// coins, fuel, stars, the bus.
const IconSet& icons();

}  // namespace cb::content
