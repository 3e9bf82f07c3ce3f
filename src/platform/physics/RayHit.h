#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsHandle.h"

namespace cb {

/// The nearest solid thing a ray met. Trigger volumes are never hit.
struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    BodyHandle body;
    /// The body's user id, or the id of the static box that was hit.
    std::uint64_t userId = 0;
};

/// Which bodies a ray may stop at.
enum class RayFilter {
    StaticOnly,  // scenery: the follow camera
    Solid,       // scenery, dynamic and kinematic bodies: the autopilot looking ahead
};

}  // namespace cb
