/*
 * Runs the stages that turn a seed into a complete city, each one adding to the same layout
 * object. Roads come first because the lanes are derived from them and the route planner from
 * both. The waterfront, street and block builders then share one set of chunks, which is handed to
 * the layout at the end.
 */
#include "content/city/CityGenerator.h"

#include "content/city/BlockBuilder.h"
#include "content/city/ChunkSet.h"
#include "content/city/CityMetrics.h"
#include "content/city/CityRandom.h"
#include "content/city/PedestrianBuilder.h"
#include "content/city/RoadNetworkBuilder.h"
#include "content/city/SeasonDresser.h"
#include "content/city/SitePlanner.h"
#include "content/city/StreetBuilder.h"
#include "content/city/WaterfrontBuilder.h"

namespace cb::city {

std::unique_ptr<CityLayout> CityGenerator::generate(std::uint32_t seed) {
    auto city = std::make_unique<CityLayout>();
    city->seed = seed;
    city->extentMin = glm::vec2(-CityMetrics::kExtent);
    city->extentMax = glm::vec2(CityMetrics::kExtent);
    city->waterLevel = CityMetrics::kWaterLevel;
    city->chunkSize = CityMetrics::kChunkSize;

    // Separate streams per stage, so a change in one stage leaves the others as they were.
    CityRandom roadsRng(seed), sitesRng(seed ^ 0x51u), waterRng(seed ^ 0xA7u), streetRng(seed ^ 0x3Cu), blockRng(seed ^ 0xE1u);
    RoadNetworkBuilder::build(*city, roadsRng);
    city->lanes = std::make_unique<LaneGraph>(city->roads);
    city->planner = std::make_unique<RoutePlanner>(city->roads, *city->lanes);
    SitePlanner::plan(*city, sitesRng);

    // One chunk set and one dresser serve all three builders, so their geometry meets in the same
    // chunks.
    ChunkSet chunks(CityMetrics::kExtent, CityMetrics::kChunkSize, CityMetrics::kChunksPerSide);
    SeasonDresser dresser(chunks);
    WaterfrontBuilder(*city, chunks, dresser, waterRng).build();
    StreetBuilder(*city, chunks, dresser, streetRng).build();
    BlockBuilder(*city, chunks, dresser, blockRng).build();
    PedestrianBuilder::build(*city);
    // Taken last because finishing empties the chunk set.
    city->chunks = chunks.finish();
    return city;
}

const CityLayout& layout() {
    // The static is initialised once, even with several threads calling, and later calls return
    // the same city.
    static const std::unique_ptr<CityLayout> city = CityGenerator::generate(CityGenerator::kDefaultSeed);
    return *city;
}

}  // namespace cb::city
