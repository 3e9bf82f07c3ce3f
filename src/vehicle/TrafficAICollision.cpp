/*
 * Clears the kinematic flag of objects tagged TrafficCar as they leave the trigger, and ignores
 * other objects.
 */
#include "vehicle/TrafficAICollision.h"

#include "common/Required.h"
#include "platform/physics/RigidBody.h"

namespace cb {

CB_REFLECT(TrafficAICollision) { (void)cls; }

void TrafficAICollision::onTriggerExit(GameObject& other) {
    if (other.compareTag("TrafficCar")) required<RigidBody>(other, "rigid body").setKinematic(false);
}

}  // namespace cb
