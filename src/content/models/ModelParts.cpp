/*
 * Places mesh-drawing child objects and works out rotations that aim an object's -z axis.
 */
#include "content/models/ModelParts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cb::models {

GameObject& meshPart(World& world, GameObject& parent, std::string name, std::shared_ptr<const MeshData> mesh,
                     glm::vec3 localPosition) {
    GameObject& o = world.createObject(std::move(name), &parent);
    o.transform().localPosition = localPosition;
    o.addComponent<MeshRenderer>().mesh = std::move(mesh);
    return o;
}

glm::quat lookRotation(glm::vec3 d) {
    // The direction must not be zero, since it has no unit length form.
    d = glm::normalize(d);
    const float yaw = std::atan2(-d.x, -d.z);
    // Rounding can leave y just above 1, where asin would give NaN.
    const float pitch = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
}

}  // namespace cb::models
