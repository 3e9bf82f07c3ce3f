#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

/// A collision shape on an object (in the object's space). A trigger does not collide; it
/// reports enter and exit of other colliders to the components of both objects.
class Collider : public Component {
    CB_CLASS(Collider, Component)
public:
    void onEnable() override;
    enum class Shape { Box, Capsule, Sphere };
    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full extents; capsule: x = radius × 2, y = height
    bool isTrigger = false;

    static Collider& box(GameObject& o, glm::vec3 size, glm::vec3 center = glm::vec3(0), bool trigger = false);
};

}  // namespace cb
