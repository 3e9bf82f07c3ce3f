#pragma once
#include <cstdint>
#include <memory>

#include "content/city/CityLayout.h"

namespace cb::city {

/// Builds the whole city from a seed; the same seed always gives the same city.
/// Not movable once built (the planner keeps pointers into it), hence the pointer.
class CityGenerator {
public:
    static constexpr std::uint32_t kDefaultSeed = 20240611u;
    static std::unique_ptr<CityLayout> generate(std::uint32_t seed);
};

/// The game's city, built on first use and kept.
const CityLayout& layout();

}  // namespace cb::city
