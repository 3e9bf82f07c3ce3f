/*
 * Moves a door leaf between its closed pose and its open pose, following a flag on the nearest
 * Animator. start() records the closed pose, update() moves the travel amount towards 0 or 1, and
 * apply() rebuilds the pose from those two, so no error builds up over repeated swings.
 */
#include "content/models/DoorSwing.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"

namespace cb::models {

CB_REFLECT(DoorSwing) {
    cls.field("openAngle", &DoorSwing::openAngle);
    cls.field("slideOut", &DoorSwing::slideOut);
    cls.field("slideBack", &DoorSwing::slideBack);
    cls.field("openTime", &DoorSwing::openTime);
}

void DoorSwing::start() {
    closedPosition_ = transform().localPosition;
    closedRotation_ = transform().localRotation;
}

Animator* DoorSwing::findAnimator() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (Animator* a = o->getComponent<Animator>()) return a;
    return nullptr;
}

void DoorSwing::update() {
    const Animator* animator = findAnimator();
    const float goal = animator && animator->GetBool("Open Car Door") ? 1.0f : 0.0f;
    if (goal == amount_) return;
    // With openTime 2 a frame of 0.1 s moves 0.05 of the travel; zero or less jumps there in one
    // frame.
    const float step = openTime > 0 ? time().deltaTime / openTime : 1.0f;
    amount_ = goal > amount_ ? std::min(goal, amount_ + step) : std::max(goal, amount_ - step);
    apply();
}

void DoorSwing::apply() {
    const float s = amount_ * amount_ * (3 - 2 * amount_);  // eases in and out
    // Uses the eased value: at amount 0.5, s is 0.5, so the leaf is fully out but only half
    // turned.
    const float out = std::min(1.0f, s * 3);
    transform().localPosition = closedPosition_ + glm::vec3(slideOut * out, 0, slideBack * s);
    transform().localRotation = closedRotation_ * glm::angleAxis(glm::radians(openAngle * s), glm::vec3(0, 1, 0));
}

}  // namespace cb::models
