#include "content/models/WalkCycle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace cb::models {

CB_REFLECT(WalkCycle) {
    cls.field("leftLeg", &WalkCycle::leftLeg);
    cls.field("rightLeg", &WalkCycle::rightLeg);
    cls.field("leftArm", &WalkCycle::leftArm);
    cls.field("rightArm", &WalkCycle::rightArm);
    cls.field("stride", &WalkCycle::stride);
    cls.field("swingAngle", &WalkCycle::swingAngle);
}

void WalkCycle::start() {
    Ref<GameObject>* limbs[4] = {&leftLeg, &rightLeg, &leftArm, &rightArm};
    const char* names[4] = {"Leg L", "Leg R", "Arm L", "Arm R"};
    for (int i = 0; i < 4; ++i) {
        if (!limbs[i]->isSet()) *limbs[i] = gameObject().findChild(names[i]);
        if (limbs[i]->alive()) rest_[i] = (*limbs[i])->transform().localRotation;
    }
}

void WalkCycle::lateUpdate() {
    if (!world().app().presented) return;
    // Steps relative to the parent: a passenger riding in a moving bus is not walking.
    const glm::vec3 p = transform().localPosition;
    const float dt = time().deltaTime;
    float moved = hasLast_ ? glm::length(glm::vec2(p.x - last_.x, p.z - last_.z)) : 0.0f;
    last_ = p;
    hasLast_ = true;
    if (dt <= 0) return;
    // A jump of metres in one frame is a placement, not a step.
    if (moved > 1.0f) moved = 0;
    const bool moving = moved / dt > 0.15f;
    if (moving) phase_ += moved / stride * 6.2831853f;
    // Ease into and out of the swing so starting and stopping do not snap.
    weight_ = std::clamp(weight_ + (moving ? dt : -dt) * 5.0f, 0.0f, 1.0f);
    if (!moving && weight_ == 0.0f) phase_ = 0;
    legAngle_ = std::sin(phase_) * swingAngle * weight_;
    const float angles[4] = {legAngle_, -legAngle_, -legAngle_ * 0.8f, legAngle_ * 0.8f};
    Ref<GameObject>* limbs[4] = {&leftLeg, &rightLeg, &leftArm, &rightArm};
    for (int i = 0; i < 4; ++i)
        if (limbs[i]->alive())
            (*limbs[i])->transform().localRotation =
                rest_[i] * glm::angleAxis(glm::radians(angles[i]), glm::vec3(1, 0, 0));
}

}  // namespace cb::models
