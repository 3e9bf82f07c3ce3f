/*
 * Enabling the component passes its game object to PhysicsSystem, if the world has one.
 */
#include "platform/physics/StaticBoxes.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace cb {
CB_REFLECT(StaticBoxes) {}
void StaticBoxes::onEnable() {
    if (auto* p = world().module<PhysicsSystem>()) p->touch(gameObject());
}

}  // namespace cb
