#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"

namespace cb {
class GameObject;
class World;
}  // namespace cb

namespace cb::models {

/// A child object at `localPosition` drawing `mesh`.
GameObject& meshPart(World& world, GameObject& parent, std::string name, std::shared_ptr<const MeshData> mesh,
                     glm::vec3 localPosition);

/// The rotation that turns an object's forward (-z) along `direction`, keeping it upright.
glm::quat lookRotation(glm::vec3 direction);

}  // namespace cb::models
