#pragma once
#include <cstdint>

#include "content/city/CityLayout.h"
#include "content/city/CityRandom.h"

namespace cb::city {

/// Lays out the road graph: a grid bent a little out of square, a ring road, two bank roads
/// along the river and two or three bridges, with a few inner roads left out for big blocks.
class RoadNetworkBuilder {
public:
    static void build(CityLayout& city, CityRandom& rng);
};

}  // namespace cb::city
