#pragma once
#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

namespace cb {

/// Distance from `p` to the segment ab, on the ground plane.
inline float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

/// Distance between the segments ab and cd; 0 where they cross.
inline float segmentsDistance(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
    const float d1 = cross(b - a, c - a), d2 = cross(b - a, d - a), d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    if (((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0))) return 0.0f;
    return std::min({segmentDistance(a, c, d), segmentDistance(b, c, d), segmentDistance(c, a, b), segmentDistance(d, a, b)});
}

/// Length of the line through `points`, in order.
inline float polylineLength(const std::vector<glm::vec2>& points) {
    float len = 0.0f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) len += glm::length(points[i + 1] - points[i]);
    return len;
}

}  // namespace cb
