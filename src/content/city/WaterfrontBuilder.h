#pragma once
#include "content/city/ChunkSet.h"
#include "content/city/CityLayout.h"
#include "content/city/CityRandom.h"
#include "content/city/SeasonDresser.h"

namespace cb::city {

/// The ground, the river channel with its quays, water, bridges and railings (some quay
/// stretches left open), and the wall round the edge of the map.
class WaterfrontBuilder {
public:
    WaterfrontBuilder(CityLayout& city, ChunkSet& chunks, SeasonDresser& dresser, CityRandom& rng)
        : city_(&city), chunks_(&chunks), dresser_(&dresser), rng_(&rng) {}
    void build();

private:
    void ground();
    void channel();
    void bridges();
    void quayRailings();
    void perimeter();
    bool underBridge(float x, float margin) const;

    CityLayout* city_;
    ChunkSet* chunks_;
    SeasonDresser* dresser_;
    CityRandom* rng_;
    std::vector<float> bridgeX_;
};

}  // namespace cb::city
