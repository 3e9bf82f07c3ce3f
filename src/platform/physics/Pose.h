#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace cb {

/// Position and orientation of a body or volume in world space (metres, Y up).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // A braced `{}` for a glm quaternion is not the identity, hence this helper.
    static Pose at(glm::vec3 position, glm::quat rotation = {1.0f, 0.0f, 0.0f, 0.0f}) { return {position, rotation}; }
};

}  // namespace cb
