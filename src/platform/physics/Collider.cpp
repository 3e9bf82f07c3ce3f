/*
 * Attaches box colliders to objects and reports an object to the physics system when its collider
 * is enabled.
 */
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/GameObject.h"

namespace cb {

CB_REFLECT(Collider) { cls.field("isTrigger", &Collider::isTrigger); }

Collider& Collider::box(GameObject& o, glm::vec3 size, glm::vec3 center, bool trigger) {
    auto& c = o.addComponent<Collider>();
    c.shape = Shape::Box;
    c.size = size;
    c.center = center;
    c.isTrigger = trigger;
    return c;
}

void Collider::onEnable() {
    // In a world without a physics system, enabling does nothing.
    if (auto* p = world().module<PhysicsSystem>()) p->touch(gameObject());
}

}  // namespace cb
