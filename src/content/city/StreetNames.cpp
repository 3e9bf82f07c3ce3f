/*
 * Hands out names by shuffling a copy of a fixed table and keeping the first `count`; streets and
 * bridges differ only in the table they pass.
 */
#include "content/city/StreetNames.h"

#include <algorithm>

namespace cb::city {

namespace {
// Entries must stay unique: the shuffle never compares names, so a repeat could reach two streets.
const char* const kStreets[] = {
    "Maple Avenue", "Station Street", "Mill Lane",     "Elm Street",     "Park Avenue",  "Market Street",
    "Chapel Road",  "Orchard Way",    "Linden Avenue", "Birch Road",     "Willow Street", "Foundry Lane",
    "Lantern Road", "Meadow Street",  "Granary Road",  "Copper Street",  "Beacon Avenue", "Weavers Lane",
    "Tanners Road", "Rope Walk",      "Hill Street",   "Canal Street",   "Bakers Road",  "Garden Avenue",
    "Clock Street", "Ash Grove",      "Cedar Road",    "Printers Lane",  "Well Street",  "Kiln Road",
};
const char* const kBridges[] = {"Stone Bridge", "Iron Bridge", "Mill Bridge", "Lantern Bridge"};

std::vector<std::string> shuffled(const char* const* names, std::size_t n, CityRandom& rng, std::size_t count) {
    std::vector<std::string> all(names, names + n);
    // Fisher-Yates from the back. It needs range() to exclude its upper bound, since index i is
    // past the end on the first step.
    for (std::size_t i = all.size(); i > 1; --i) std::swap(all[i - 1], all[static_cast<std::size_t>(rng.range(0, static_cast<int>(i)))]);
    // Asking for more than the table holds returns the whole table: 6 bridges gives 4.
    all.resize(std::min(count, all.size()));
    return all;
}
}  // namespace

std::vector<std::string> StreetNames::pick(CityRandom& rng, std::size_t count) {
    return shuffled(kStreets, std::size(kStreets), rng, count);
}

std::vector<std::string> StreetNames::bridges(CityRandom& rng, std::size_t count) {
    return shuffled(kBridges, std::size(kBridges), rng, count);
}

}  // namespace cb::city
