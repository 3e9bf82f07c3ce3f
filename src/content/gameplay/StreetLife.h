#pragma once

namespace cb {

class World;

/// Adds the city's traffic, pedestrians and walking grid to the world, once, with the cars
/// and people built from the game's models.
void addStreetLife(World& world);

}  // namespace cb
