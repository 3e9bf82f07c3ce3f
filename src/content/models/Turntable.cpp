#include "content/models/Turntable.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cb::models {

CB_REFLECT(Turntable) { cls.field("degreesPerSecond", &Turntable::degreesPerSecond); }

void Turntable::start() { base_ = transform().localRotation; }

void Turntable::update() {
    // Accumulated here rather than read back from Euler angles, which flip past 90 degrees.
    angle_ = std::fmod(angle_ + degreesPerSecond * time().deltaTime, 360.0f);
    transform().localRotation = glm::angleAxis(glm::radians(angle_), glm::vec3(0, 1, 0)) * base_;
}

}  // namespace cb::models
