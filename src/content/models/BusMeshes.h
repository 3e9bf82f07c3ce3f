#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace cb::models {

/// One leaf of a bus's passenger door, in the bus's own space. Its mesh is drawn from the
/// hinge (`pivot`); opening turns it by `openYaw` degrees about +y and moves it by
/// `openOffset` (a plug door steps out, then slides).
struct DoorLeaf {
    std::shared_ptr<const MeshData> mesh, glass;
    glm::vec3 pivot{0.0f};
    float openYaw = 0.0f;
    glm::vec3 openOffset{0.0f};
};

/// A placed camera for the bus's cut-scenes: where it stands and the point it looks at.
struct CameraMount {
    glm::vec3 position{0.0f}, lookAt{0.0f};
};

/// The meshes and mount points of one of the four buses, in its own space (metres, y up,
/// forward -z, origin on the ground under its centre). Built once per bus number and shared.
struct BusMeshes {
    std::shared_ptr<const MeshData> body;       // shell, livery, lamps' housings, sign
    std::shared_ptr<const MeshData> glass;      // see-through windows
    std::shared_ptr<const MeshData> interior;   // floor, walls' inner sides, seats
    std::shared_ptr<const MeshData> wheel;      // centred on its axle, which runs along x
    std::shared_ptr<const MeshData> headLights; // lit lenses, drawn from `headLightsAt`
    std::array<std::shared_ptr<const MeshData>, 2> indicator;  // left, right: unlit lamps
    std::array<std::shared_ptr<const MeshData>, 2> indicatorLit;
    std::shared_ptr<const MeshData> reverseLit;  // the rear clusters' white lenses, lit
    std::array<DoorLeaf, 2> doorLeaves;
    int doorLeafCount = 0;
    /// The driver's wheel, drawn from its hub, in the plane facing +z; it turns about its z.
    std::shared_ptr<const MeshData> steeringWheel;
    glm::vec3 steeringWheelAt{0.0f};
    float steeringWheelTilt = 0.0f;  // degrees about x, the rim's top leaning away from the driver

    std::array<glm::vec3, 4> wheelCentres{};  // front left, front right, rear left, rear right
    float wheelRadius = 0.5f;
    glm::vec3 headLightsAt{0.0f};
    glm::vec3 exhaust{0.0f};      // tail pipe outlet
    glm::vec3 doorVolume{0.0f};   // just outside the front door, at waist height
    glm::vec3 passengers{0.0f};   // centre of the floor
    CameraMount pickUpCamera, dropOffCamera, levelEndCamera;
    glm::vec3 driverEye{0.0f};  // the driver's seat view
    glm::vec3 rearEye{0.0f};    // the reversing view, over the rear of the roof
    float length = 12.0f, width = 2.5f, height = 3.0f;

    /// The meshes of bus 0-3 (built on first use; other numbers throw std::out_of_range).
    static const BusMeshes& forBus(int busNumber);
    /// Builds afresh, without the cache (tools and benchmarks).
    static std::unique_ptr<BusMeshes> build(int busNumber);
    /// Every triangle the bus draws, its four wheels and both lamp states included.
    std::size_t triangleCount() const;
};

}  // namespace cb::models
