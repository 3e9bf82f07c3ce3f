/*
 * Moves its object along a path of ground points towards a destination. Setting a destination only
 * records it; the next update gets the path, then spends each frame's walking distance along its
 * corners. Height is kept, and the object turns to face the way it moved.
 */
#include "platform/nav/NavAgent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavGrid.h"

namespace cb {

CB_REFLECT(NavAgent) {
    cls.field("speed", &NavAgent::speed);
    cls.property("arrived", &NavAgent::arrived);
    cls.property("walking", &NavAgent::walking);
}

void NavAgent::setDestination(const glm::vec3& p) {
    destination_ = p;
    hasDestination_ = true;
    needsPath_ = true;
}

// With no destination this is true. A path that ends 0.3 m or more short stops the walk but leaves
// this false.
bool NavAgent::arrived() const {
    if (!hasDestination_) return true;
    if (walking()) return false;
    glm::vec3 d = destination_ - transform().position();
    d.y = 0;
    return glm::length(d) < 0.3f;
}

void NavAgent::update() {
    if (!hasDestination_) return;
    glm::vec3 p = transform().position();
    if (needsPath_) {
        needsPath_ = false;
        const glm::vec2 from(p.x, p.z), to(destination_.x, destination_.z);
        const NavGrid* grid = world().module<NavGrid>();
        path_ = grid ? grid->findPath(from, to) : std::vector<glm::vec2>{from, to};
        // Point 0 is where the path begins, so the walk heads for point 1.
        next_ = path_.empty() ? 0 : 1;
    }
    float budget = speed * time().deltaTime;
    glm::vec2 at(p.x, p.z), moved(0.0f);
    while (budget > 0.0f && next_ < path_.size()) {
        const glm::vec2 d = path_[next_] - at;
        const float len = glm::length(d);
        // What is left after a corner goes into the next leg: with 0.7 m to walk and a corner 0.5
        // m off, 0.2 m remains. A leg of zero length also lands here, which keeps the division
        // below from dividing by zero.
        if (len <= budget) {
            at = path_[next_++];
            budget -= len;
            moved += d;
        } else {
            at += d * (budget / len);
            moved += d * (budget / len);
            budget = 0.0f;
        }
    }
    if (glm::length(moved) < 1e-6f) return;
    transform().setPosition({at.x, p.y, at.y});
    transform().setEulerAngles({0.0f, glm::degrees(std::atan2(moved.x, moved.y)), 0.0f});
}

}  // namespace cb
