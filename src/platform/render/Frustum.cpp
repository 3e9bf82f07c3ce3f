/*
 * Takes six inward-facing planes from the matrix once, then rejects a box lying wholly behind one
 * of them.
 */
#include "platform/render/Frustum.h"

namespace cb {

Frustum::Frustum(const glm::mat4& m) {
    glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]};
    glm::vec4 r1{m[0][1], m[1][1], m[2][1], m[3][1]};
    glm::vec4 r2{m[0][2], m[1][2], m[2][2], m[3][2]};
    glm::vec4 r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    // Clip space keeps -w <= x <= w, so r3 + r0 and r3 - r0 are non-negative inside; y and z
    // likewise.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::intersects(const Aabb& box) const {
    if (box.empty()) return false;
    glm::vec3 c = box.centre();
    glm::vec3 e = box.extent();
    for (const auto& p : planes_) {
        // The box's reach along the normal, e being half sizes: e (1, 2, 3) with normal (0, -1, 0)
        // gives 2.
        float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
}

}  // namespace cb
