#include "platform/nav/NavAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace cb {

CB_REFLECT(NavAgent) { cls.property("arrived", &NavAgent::arrived); }

bool NavAgent::arrived() const {
    if (!hasDestination_) return true;
    glm::vec3 d = destination_ - transform().position();
    d.y = 0;
    return glm::length(d) < 0.3f;
}

// Straight-line walking until the grid path-finder of the navigation module lands.
void NavAgent::update() {
    if (arrived()) return;
    glm::vec3 p = transform().position();
    glm::vec3 d = destination_ - p;
    d.y = 0;
    const float len = glm::length(d);
    const float step = speed * time().deltaTime;
    transform().setPosition(p + d * std::min(1.0f, step / len));
}

}  // namespace cb
