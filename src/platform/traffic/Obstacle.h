#pragma once
#include <glm/glm.hpp>

namespace cb {

/// Something a car must not drive into: a capsule on the ground (segment a-b widened by
/// `radius`), moving at `velocity`. `car` names the traffic car it is, if any.
struct Obstacle {
    glm::vec2 a{0.0f}, b{0.0f};
    float radius = 1.0f;
    glm::vec2 velocity{0.0f};
    int car = -1;
};

}  // namespace cb
