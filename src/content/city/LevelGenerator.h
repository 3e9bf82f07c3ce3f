#pragma once
#include <vector>

#include "content/city/CityLayout.h"
#include "content/city/LevelDef.h"

namespace cb::city {

/// Picks the forty trips through a city: ten per mode, each longer and busier than the last.
class LevelGenerator {
public:
    static constexpr int kLevelsPerMode = 10;
    static constexpr float kShortest = 450.0f;   // metres, first level of a mode
    static constexpr float kLongest = 980.0f;    // last level of a mode: within the shortest timer
    static constexpr float kTolerance = 40.0f;

    static std::vector<LevelDef> generate(const CityLayout& city);
    static float targetLength(int position);
    /// The arrows painted on the road along a route, every few metres; their poses too.
    static MeshData arrowMesh(const Route& route, std::vector<Pose>* poses = nullptr);
    /// Nearest distance from a point to a route, on the ground.
    static float distanceToRoute(const Route& route, glm::vec2 p);
};

/// The levels of the game's city, built on first use and kept.
const std::vector<LevelDef>& levels();

}  // namespace cb::city
