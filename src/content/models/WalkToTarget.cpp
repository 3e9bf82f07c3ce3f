/*
 * Moves its object over the x-z plane toward the target while the Animator flag is set, and turns
 * it to face its path. start() seeds yaw_ from the current forward, so turning begins from where
 * the object faces. Each update() clears walking_ first, and a frame that lacks the flag or a live
 * target leaves arrived_ at its last value.
 */
#include "content/models/WalkToTarget.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"

namespace cb::models {

CB_REFLECT(WalkToTarget) {
    cls.field("target", &WalkToTarget::target);
    cls.field("speed", &WalkToTarget::speed);
    cls.field("stopDistance", &WalkToTarget::stopDistance);
    cls.field("turnRate", &WalkToTarget::turnRate);
}

namespace {
// Facing -z gives 0 and facing +x gives -90, which suits a rotation about +y applied to a -z
// forward.
float yawOf(glm::vec2 dir) { return glm::degrees(std::atan2(-dir.x, -dir.y)); }
}  // namespace

void WalkToTarget::start() {
    const glm::vec3 f = transform().forward();
    yaw_ = yawOf({f.x, f.z});
}

void WalkToTarget::update() {
    walking_ = false;
    const Animator* animator = getComponent<Animator>();
    if (!animator || !animator->GetBool("Walk To Enter Car") || !target.alive()) return;
    glm::vec3 p = transform().position();
    const glm::vec3 goal = target->transform().position();
    const glm::vec2 d{goal.x - p.x, goal.z - p.z};
    const float dist = glm::length(d);
    arrived_ = dist <= stopDistance;
    // Leaving here also keeps d / dist from dividing by zero, as long as stopDistance is not
    // negative.
    if (arrived_) return;
    walking_ = true;
    const glm::vec2 dir = d / dist;
    const float step = std::min(speed * time().deltaTime, dist - stopDistance);
    p.x += dir.x * step;
    p.z += dir.y * step;
    transform().setPosition(p);
    // Turn at a limited rate the short way round.
    const float want = yawOf(dir);
    // With yaw_ at 170 and want at -170 the plain difference is -340; remainder turns it into 20.
    float delta = std::remainder(want - yaw_, 360.0f);
    const float maxTurn = turnRate * time().deltaTime;
    yaw_ += std::clamp(delta, -maxTurn, maxTurn);
    transform().setRotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
}

}  // namespace cb::models
