#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "content/city/ChunkSet.h"
#include "content/city/CityLayout.h"
#include "content/city/CityRandom.h"
#include "content/city/SeasonDresser.h"

namespace cb::city {

/// Fills the land between the roads: fuel stations and depots first, then landmarks, parks
/// and rows of shops, flats, houses and offices along each block's pavements.
class BlockBuilder {
public:
    BlockBuilder(CityLayout& city, ChunkSet& chunks, SeasonDresser& dresser, CityRandom& rng)
        : city_(&city), chunks_(&chunks), dresser_(&dresser), rng_(&rng) {}
    void build();

    /// A footprint: local x along `yaw`'s x axis, local z across.
    struct Footprint {
        glm::vec2 centre{0.0f};
        glm::vec2 half{0.0f};
        float yaw = 0.0f;
        std::vector<glm::vec2> corners() const;
        bool overlaps(const Footprint& o) const;
        bool contains(glm::vec2 p) const;
    };

private:
    enum class Kind { House, Apartment, Shop, Office };
    void fuelStation(const FuelStation& f);
    void terminal(const Terminal& t);
    void block(const std::vector<int>& face);
    void landmark(int which, glm::vec2 centre, float yaw);
    void park(const std::vector<glm::vec2>& inset, glm::vec2 centre);
    void building(const Footprint& fp, Kind kind);
    void windows(const Footprint& fp, float bottom, float top, int floors, bool bands, bool shopFront);
    void greenbelt();
    bool clear(const Footprint& fp, const std::vector<glm::vec2>& inside) const;
    bool treeSpot(glm::vec2 p) const;
    glm::vec2 randomOffset(float r);
    void solid(const Footprint& fp, float bottom, float height, Rgb colour, ColliderKind kind = ColliderKind::Building);
    Footprint alongLane(const LanePosition& lane, float along0, float along1, float lateral0, float lateral1) const;

    CityLayout* city_;
    ChunkSet* chunks_;
    SeasonDresser* dresser_;
    CityRandom* rng_;
    std::vector<Footprint> placed_;
};

}  // namespace cb::city
