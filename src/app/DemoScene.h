#pragma once

namespace cb {

class World;

/// A small stand-in scene for the program to show until the game's own scenes land: a loop
/// road through a few blocks, a bus with headlights and exhaust, some traffic, a camera
/// behind the bus and an interface with a panel, a button, readouts and a minimap.
class DemoScene {
public:
    static constexpr int kBuildIndex = 90;
    static void registerIn(World& world, int buildIndex = kBuildIndex);
};

}  // namespace cb
