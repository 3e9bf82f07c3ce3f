#pragma once
#include "content/city/CityLayout.h"
#include "content/city/CityRandom.h"

namespace cb::city {

enum class RoadSide : unsigned char { Block, Outside, River };

/// Chooses where terminals, fuel stations and bus stops stand along the roads. Only data:
/// the builders draw them afterwards.
class SitePlanner {
public:
    static void plan(CityLayout& city, CityRandom& rng);
    /// What lies on the right of a lane: a block, the land outside the ring road, or the river.
    static RoadSide sideOf(const CityLayout& city, const LanePosition& lane);
    /// Point `lateral` metres right of the lane's road centre line, on the ground.
    static glm::vec3 ground(const CityLayout& city, const LanePosition& lane, float lateral);
};

}  // namespace cb::city
