#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

/// Walks its object to a destination over the walkable grid of the navigation module
/// (a NavGrid); with no grid it walks straight. One setDestination is enough.
class NavAgent : public Component {
    CB_CLASS(NavAgent, Component)
public:
    float speed = 1.4f;  // m/s, a walking pace
    void setDestination(const glm::vec3& p);
    bool hasDestination() const { return hasDestination_; }
    glm::vec3 destination() const { return destination_; }
    /// Standing at the destination.
    bool arrived() const;
    /// Walking: a way is known and not yet at its end.
    bool walking() const { return hasDestination_ && (needsPath_ || next_ < path_.size()); }
    /// The corners of the way it takes (ground x, z), from where it set out.
    const std::vector<glm::vec2>& path() const { return path_; }
    void update() override;

private:
    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool needsPath_ = false;
    std::vector<glm::vec2> path_;
    std::size_t next_ = 0;
};

}  // namespace cb
