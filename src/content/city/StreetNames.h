#pragma once
#include <string>
#include <vector>

#include "content/city/CityRandom.h"

namespace cb::city {

/// Invented, neutral street names for the objective texts.
class StreetNames {
public:
    /// `count` distinct names for ordinary streets, shuffled by the generator.
    static std::vector<std::string> pick(CityRandom& rng, std::size_t count);
    static std::vector<std::string> bridges(CityRandom& rng, std::size_t count);
};

}  // namespace cb::city
