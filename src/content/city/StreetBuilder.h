/*
 * Turns a planned CityLayout into street meshes and colliders, with build() as the single entry
 * point that drives the private steps.
 */
#pragma once
#include "content/city/ChunkSet.h"
#include "content/city/CityLayout.h"
#include "content/city/CityRandom.h"
#include "content/city/SeasonDresser.h"

namespace cb::city {

/// Roads, junctions, markings, pavements with kerbs, street lamps, street-name signs and bus
/// stops.
class StreetBuilder {
public:
    // Keeps plain pointers and owns none of the four objects, so they must outlive the builder.
    StreetBuilder(CityLayout& city, ChunkSet& chunks, SeasonDresser& dresser, CityRandom& rng)
        : city_(&city), chunks_(&chunks), dresser_(&dresser), rng_(&rng) {}
    // Call once: a second call would append the colliders and signs again.
    void build();

private:
    void road(int edge);
    void junction(int node);
    void lamp(glm::vec2 base, glm::vec2 towardRoad);
    void cornerSign(glm::vec2 base, glm::vec2 along0, int street0, glm::vec2 along1, int street1);
    void stop(const BusStop& stop);

    CityLayout* city_;
    ChunkSet* chunks_;
    SeasonDresser* dresser_;
    CityRandom* rng_;
};

}  // namespace cb::city
