#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

/// Walks its object to a destination over the walkable grid of the navigation module.
class NavAgent : public Component {
    CB_CLASS(NavAgent, Component)
public:
    float speed = 1.4f;  // m/s, a walking pace
    void setDestination(const glm::vec3& p) { destination_ = p, hasDestination_ = true; }
    bool hasDestination() const { return hasDestination_; }
    glm::vec3 destination() const { return destination_; }
    bool arrived() const;
    void update() override;

private:
    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
};

}  // namespace cb
