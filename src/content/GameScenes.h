#pragma once

namespace cb {

class World;

/// Registers the game's scenes by build index: 0 splash, 1 menu, 2 gameplay.
void registerGameScenes(World& world);

}  // namespace cb
