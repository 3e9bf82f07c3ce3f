#pragma once
#include "content/city/CityLayout.h"

namespace cb::city {

/// Pavement loops for walkers, one generator area per block, and the walk grid.
class PedestrianBuilder {
public:
    static void build(CityLayout& city);

private:
    static void paths(CityLayout& city);
    static void grid(CityLayout& city);
};

}  // namespace cb::city
