#pragma once
#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

namespace cb {

/// Axis-aligned bounds in world space; starts empty and grows.
struct Aabb {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    void add(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void add(const Aabb& other) {
        if (other.empty()) return;
        add(other.min);
        add(other.max);
    }
    glm::vec3 centre() const { return (min + max) * 0.5f; }
    glm::vec3 extent() const { return (max - min) * 0.5f; }
    /// Distance from p to the nearest point of the box (0 inside).
    float distanceTo(const glm::vec3& p) const {
        glm::vec3 d = glm::max(glm::max(min - p, p - max), glm::vec3(0.0f));
        return glm::length(d);
    }
    /// The bounds of this box after an affine transform.
    Aabb transformed(const glm::mat4& m) const {
        if (empty()) return *this;
        glm::vec3 c = glm::vec3(m * glm::vec4(centre(), 1.0f));
        glm::vec3 e = extent();
        glm::mat3 a = glm::mat3(m);
        glm::vec3 r{std::abs(a[0][0]) * e.x + std::abs(a[1][0]) * e.y + std::abs(a[2][0]) * e.z,
                    std::abs(a[0][1]) * e.x + std::abs(a[1][1]) * e.y + std::abs(a[2][1]) * e.z,
                    std::abs(a[0][2]) * e.x + std::abs(a[1][2]) * e.y + std::abs(a[2][2]) * e.z};
        return Aabb{c - r, c + r};
    }
};

}  // namespace cb
