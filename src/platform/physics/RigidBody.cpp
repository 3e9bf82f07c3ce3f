/*
 * Changes made through the setters bump revision_, which tells the physics backend to re-apply the
 * settings; setting the same value again does not.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace cb {

CB_REFLECT(RigidBody) {
    cls.field("mass", &RigidBody::mass);
    cls.field("drag", &RigidBody::drag);
    cls.property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic);
    cls.property("constraints", &RigidBody::constraints);
}

void RigidBody::setKinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    // velocityChanged_ is left as it was, so takeVelocityChange() does not report this reset.
    if (k) velocity_ = angularVelocity_ = glm::vec3(0.0f);
    ++revision_;
}

void RigidBody::setConstraints(std::uint8_t c) {
    if (c == constraints_) return;
    constraints_ = c;
    ++revision_;
}

// Does nothing more in a world without a PhysicsSystem.
void RigidBody::onEnable() {
    if (auto* p = world().module<PhysicsSystem>()) p->touch(gameObject());
}

}  // namespace cb
