#pragma once

namespace cb {

class World;
class Scene;

/// Builds the splash: the game's name over a city skyline with a loading icon, the timer
/// that moves on to the menu, and the two objects that live for the whole run (the flag
/// carrier and the ad service).
void buildSplashScene(World& world, Scene& scene);

}  // namespace cb
