#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/physics/Pose.h"

namespace cb {

/// One box of static scenery (a building, a kerb) for PhysicsWorld::addStaticBoxes.
struct StaticBox {
    glm::vec3 halfExtents{0.5f};
    Pose pose;
    /// Reported by ray hits on this box.
    std::uint64_t userId = 0;
    /// Street furniture: a body that only brushes it with its side (see BodyDesc::glanceBand)
    /// slides past instead of being stopped.
    bool yielding = false;
};

}  // namespace cb
