/*
 * Turns the steering wheel model each frame to follow the steer value of the nearest
 * VehicleController above it in the hierarchy.
 */
#include "content/models/CockpitWheel.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/drive/VehicleController.h"

namespace cb::models {

CB_REFLECT(CockpitWheel) {
    cls.field("tilt", &CockpitWheel::tilt);
    cls.field("maxTurn", &CockpitWheel::maxTurn);
}

void CockpitWheel::update() {
    // With no controller on any parent this stays 0, so the wheel eases back to centre.
    float steer = 0;
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* vc = o->getComponent<VehicleController>()) {
            steer = vc->lastControls().steer;
            break;
        }
    // Hands take a moment to turn the wheel; the wheel clockwise is a right turn.
    turn_ += (steer * maxTurn - turn_) * (1.0f - std::exp(-8.0f * time().deltaTime));
    // The turn applies first, about the wheel's own z axis, and the tilt then leans the result;
    // the other order would swing the tilted wheel round sideways.
    gameObject().transform().localRotation = glm::angleAxis(glm::radians(-tilt), glm::vec3(1, 0, 0)) *
                                             glm::angleAxis(glm::radians(-turn_), glm::vec3(0, 0, 1));
}

}  // namespace cb::models
