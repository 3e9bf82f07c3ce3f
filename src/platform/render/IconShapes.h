/*
 * Gives the distance from a point to simple outlines, plus operators that combine such distances
 * into compound shapes. The basic shapes take the point first and return a value that is negative
 * inside, which lets their results feed straight into the combining functions. Everything is
 * stateless, and the star is built on the polygon.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <glm/glm.hpp>

// Signed-distance shapes in the icon square -1..1, y up, negative inside: what an IconSet's
// icons are drawn from.
namespace cb::iconShapes {

inline constexpr float kPi = 3.14159265f;

inline float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

inline float ring(glm::vec2 p, glm::vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}

// Turns the point by -a, which makes the shape measured with it appear turned counter-clockwise by
// a.
inline glm::vec2 rotate(glm::vec2 p, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

inline float box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float radius = 0.0f, float angle = 0.0f) {
    // The half size shrinks by the radius here and the radius is taken off the distance below, so
    // rounding the corners does not make the box larger.
    glm::vec2 q = glm::abs(rotate(p - c, angle)) - half + radius;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

inline float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float halfWidth) {
    glm::vec2 pa = p - a, ba = b - a;
    // Clamping to the ends gives the segment round caps. The two ends must differ, or this divides
    // zero by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

inline float polygon(glm::vec2 p, std::initializer_list<glm::vec2> points) {
    const glm::vec2* v = points.begin();
    std::size_t n = points.size();
    // Holds the squared distance until the end, so only one square root is needed.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Flips the sign for each edge that a horizontal ray from the point crosses; an odd number
        // of crossings means inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

inline float unite(float a, float b) { return std::min(a, b); }
inline float cut(float a, float b) { return std::max(a, -b); }
inline float meet(float a, float b) { return std::max(a, b); }

inline float star(glm::vec2 p, glm::vec2 c, float outer, float inner) {
    glm::vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at the top and steps 36 degrees, alternating outer and inner corners.
        float a = kPi * 0.5f + float(i) * kPi / 5.0f;
        float r = (i % 2 == 0) ? outer : inner;
        pts[i] = c + glm::vec2(std::cos(a), std::sin(a)) * r;
    }
    return polygon(p, {pts[0], pts[1], pts[2], pts[3], pts[4], pts[5], pts[6], pts[7], pts[8],
                       pts[9]});
}

}  // namespace cb::iconShapes
