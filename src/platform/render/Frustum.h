#pragma once
#include <array>

#include <glm/glm.hpp>

#include "platform/render/Aabb.h"

namespace cb {

/// The six planes of a view-projection matrix, for culling boxes.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProj);
    /// False only when the box is certainly outside.
    bool intersects(const Aabb& box) const;

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace cb
