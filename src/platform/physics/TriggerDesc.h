#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/Pose.h"

namespace cb {

/// A volume that reports bodies and other volumes overlapping it but pushes nothing.
/// With `attachedTo` set it follows that body at `pose` relative to the body's pose
/// (the bus's own volume); otherwise `pose` is in world space. Disabling the body leaves its
/// volumes where they are: disable them with it.
struct TriggerDesc {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    Pose pose;
    BodyHandle attachedTo;
    std::uint64_t userId = 0;
};

}  // namespace cb
