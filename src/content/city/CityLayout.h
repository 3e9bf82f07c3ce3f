#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/city/LaneGraph.h"
#include "content/city/RoadGraph.h"
#include "content/city/RoutePlanner.h"
#include "platform/render/MeshData.h"

namespace cb::city {

/// Position on the ground and a heading: yaw in degrees about +y, 0 facing +z, 90 facing +x.
struct Pose {
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
};

enum class ColliderKind : std::uint8_t { Ground, Building, Wall, Railing, Kerb, BridgeSide, Prop };

/// Static box collider: world = centre + rotation(yaw about +y) * local.
struct BoxCollider {
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.5f};
    float yawDegrees = 0.0f;
    ColliderKind kind = ColliderKind::Prop;
};

/// Box trigger volume with the tag the game compares ("water", "Fuelpump", ...). `centre` is
/// the place it marks; the box may reach out to one side of it, its middle `boxOffset` from
/// `centre` in the volume's own (yawed) frame.
struct TriggerVolume {
    std::string tag;
    glm::vec3 centre{0.0f};
    glm::vec3 halfExtents{0.5f};
    float yawDegrees = 0.0f;
    glm::vec3 boxOffset{0.0f};
    bool contains(glm::vec3 p) const;
};

struct Aabb {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    void include(glm::vec3 p) { min = glm::min(min, p), max = glm::max(max, p); }
    void include(const Aabb& o) { include(o.min), include(o.max); }
    bool valid() const { return min.x <= max.x; }
};

enum Mode : int { Day = 0, Autumn = 1, Snow = 2, Night = 3 };
constexpr int kModeCount = 4;

/// One cell of the city for culling: shared meshes plus the dressing of each mode.
struct CityChunk {
    int ix = 0, iz = 0;
    Aabb bounds;  // of everything in the chunk, every mode included
    MeshData opaque, water, glass;
    std::array<MeshData, kModeCount> dressing;  // opaque; only the played mode's is shown
    // Faces lying flat at street level (roads, pavements, lawns), taken out of `opaque` and each
    // mode's dressing when the city is finished: they only receive the sun's shadow, so they stay
    // out of the shadow map. Split once here, so the city is not held twice.
    MeshData ground;
    std::array<MeshData, kModeCount> groundDressing;
    // Small facade details (window panes, lit windows at night): opaque, drawn on layers with a
    // short cull distance, since far away they are a few pixels that the fog washes out.
    MeshData detail;
    std::array<MeshData, kModeCount> detailDressing;
    // Street lamps: thin posts a pixel wide past a hundred metres or so, on a near-only layer too.
    MeshData props;
    std::size_t triangleCount(int mode) const {
        const auto m = static_cast<std::size_t>(mode);
        return opaque.triangleCount() + ground.triangleCount() + water.triangleCount() + glass.triangleCount() +
               dressing[m].triangleCount() + groundDressing[m].triangleCount() + detail.triangleCount() +
               detailDressing[m].triangleCount() + props.triangleCount();
    }
};

struct BusStop {
    LanePosition lane;        // where the bus stands, beside the shelter
    Pose busPose;             // the bus stopped at the stop
    glm::vec3 kerbPosition;   // pavement beside the front door
    glm::vec3 shelterPosition;
    glm::vec3 signPosition;   // the plate of the stop's sign by the kerb
    int street = -1;
    std::string name;         // the cross street it stands by, as its sign reads
};

/// A street-name plate at a corner, naming the street it stands on; read from the junction.
struct StreetSign {
    glm::vec3 position{0.0f};  // the plate's centre
    glm::vec2 along{0.0f};     // the plate runs along its street; its faces look across it
    int street = -1;
};

struct FuelStation {
    LanePosition lane;  // the road it opens onto
    TriggerVolume trigger;
    Pose forecourt;     // facing along the road
    int street = -1;
};

/// A place where trips end: a depot or terminal building by the road.
struct Terminal {
    std::string name;
    LanePosition lane;
    Pose busPose;
    int street = -1;
    // The depot's front: the doors this far right of the road's centre line, beyond the
    // pavement and the yard, along this far either way of `lane`.
    static constexpr float kDoorsAt = 16.9f;
    static constexpr float kDoorsHalfLength = 18.5f;
};

/// A stretch of quay with no railing, where a bus can leave the road into the water.
struct OpenEdge {
    glm::vec2 a{0.0f}, b{0.0f};
};

enum class WalkCell : std::uint8_t { Blocked = 0, Walkable = 1, Road = 2, Water = 3 };

/// Coarse grid for navigation agents, row-major, cell (0, 0) at `origin`.
struct WalkGrid {
    glm::vec2 origin{0.0f};
    float cellSize = 2.0f;
    int width = 0, height = 0;
    std::vector<WalkCell> cells;
    WalkCell at(glm::vec2 p) const;
    bool walkable(glm::vec2 p) const { return at(p) == WalkCell::Walkable; }
};

/// Where a pedestrian generator places its walkers: along one closed pavement loop.
struct PedestrianArea {
    glm::vec3 centre{0.0f};
    glm::vec2 halfSize{0.0f};
    int path = -1;     // index into walkPaths
    int population = 0;
};

struct CityLayout {
    std::uint32_t seed = 0;
    glm::vec2 extentMin{0.0f}, extentMax{0.0f};
    float waterLevel = -2.0f;
    float chunkSize = 100.0f;

    RoadGraph roads;
    std::unique_ptr<LaneGraph> lanes;
    std::unique_ptr<RoutePlanner> planner;
    std::vector<std::string> streetNames;

    std::vector<BoxCollider> colliders;
    std::vector<TriggerVolume> waterVolumes;
    std::vector<BusStop> busStops;
    std::vector<StreetSign> streetSigns;
    std::vector<FuelStation> fuelStations;
    std::vector<Terminal> terminals;
    std::vector<OpenEdge> openEdges;

    std::vector<std::vector<glm::vec3>> walkPaths;  // closed loops on the pavements
    std::vector<PedestrianArea> pedestrianAreas;
    WalkGrid walkGrid;

    std::vector<CityChunk> chunks;

    const std::string& streetName(int street) const { return streetNames.at(static_cast<std::size_t>(street)); }
    std::size_t triangleCount(int mode) const;
    float laneKilometres() const;
};

}  // namespace cb::city
