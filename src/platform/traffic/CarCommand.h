#pragma once
#include <glm/glm.hpp>

namespace cb {

/// The planner's answer for one car this step.
struct CarCommand {
    float speed = 0.0f;               // m/s to hold over the step
    glm::vec2 direction{0.0f, 1.0f};  // unit, toward the point ahead on its lane
    float gap = 1e9f;                 // free road ahead, metres (stop line or obstacle)
    bool waiting = false;             // held at a junction's stop line
};

}  // namespace cb
