/*
 * Turns simple solids and flat panels into coloured faces appended to one mesh. Boxes and tapered
 * boxes reduce to hexa(), and wheels to prism() and disc(); these pass their quads and triangles
 * to the city's face builder along with the direction each should face. Callers therefore need not
 * care about corner winding. Transparency is applied afterwards, straight to the vertices already
 * in the mesh.
 */
#include "content/models/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace cb::models {

// Above 1 the excess is the share of the way to white: 200 at 1.25 becomes 213, and 2 gives full
// white. Up to 1 it is a plain factor, so 200 at 0.5 becomes 100.
Rgb shade(Rgb c, float f) {
    auto ch = [f](std::uint8_t v) {
        const float x = f <= 1.0f ? v * f : v + (255.0f - v) * (f - 1.0f);
        return static_cast<std::uint8_t>(std::clamp(x, 0.0f, 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// The average of the corners serves as an inside point, and each face is told to face away from
// it. The shape needs thickness on every axis, since in a flat box two face centres fall on that
// point and leave no direction.
void ShapeBuilder::hexa(const std::array<glm::vec3, 8>& c, Rgb colour, unsigned mask, std::uint8_t emissive) {
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : c) centre += p;
    centre /= 8.0f;
    struct Face {
        unsigned bit;
        int a, b, cc, d;
    };
    // Each row is a mask bit followed by four corners in order round the face.
    static constexpr Face kFaces[] = {{1, 4, 5, 6, 7},  {2, 0, 1, 2, 3},  {4, 1, 2, 6, 5},
                                      {8, 0, 3, 7, 4},  {16, 3, 2, 6, 7}, {32, 0, 1, 5, 4}};
    for (const Face& f : kFaces) {
        if (!(mask & f.bit)) continue;
        const glm::vec3 mid = (c[f.a] + c[f.b] + c[f.cc] + c[f.d]) * 0.25f;
        faces_.quad(c[f.a], c[f.b], c[f.cc], c[f.d], colour, mid - centre, emissive);
    }
}

void ShapeBuilder::block(glm::vec3 lo, glm::vec3 hi, Rgb colour, unsigned mask, std::uint8_t emissive) {
    hexa({glm::vec3{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
          {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}},
         colour, mask, emissive);
}

// Each inset is taken from both sides, so a top 0.2 wide with inset 0.012 ends 0.176 wide; an
// inset over half the width would cross the top corners over.
void ShapeBuilder::tapered(glm::vec3 lo, glm::vec3 hi, glm::vec2 in, Rgb colour, unsigned mask) {
    hexa({glm::vec3{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
          {lo.x + in.x, hi.y, lo.z + in.y}, {hi.x - in.x, hi.y, lo.z + in.y}, {hi.x - in.x, hi.y, hi.z - in.y},
          {lo.x + in.x, hi.y, hi.z - in.y}},
         colour, mask);
}

namespace {
// Gives two unit vectors at right angles to a unit axis. The helper switches to x when the axis is
// nearly vertical, because the cross product of almost parallel vectors is close to zero and
// cannot be normalised reliably.
void basis(glm::vec3 axis, glm::vec3& u, glm::vec3& v) {
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(axis, helper));
    v = glm::cross(axis, u);
}
}  // namespace

void ShapeBuilder::prism(glm::vec3 centre, glm::vec3 axis, float radius, float halfLength, int sides, Rgb side,
                         Rgb cap, float capScale) {
    axis = glm::normalize(axis);
    glm::vec3 u, v;
    basis(axis, u, v);
    // The prism extends halfLength both ways, so its full length is twice that.
    const glm::vec3 a0 = centre - axis * halfLength, a1 = centre + axis * halfLength;
    auto ring = [&](int i) {
        // The half step centres a flat side, not a corner, on u. The radius reaches the corners,
        // so the flats lie slightly nearer the axis.
        const float t = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        return u * std::cos(t) + v * std::sin(t);
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 r0 = ring(i) * radius, r1 = ring(i + 1) * radius;
        faces_.quad(a0 + r0, a0 + r1, a1 + r1, a1 + r0, side, (r0 + r1) * 0.5f);
        const glm::vec3 c0 = ring(i) * radius * capScale, c1 = ring(i + 1) * radius * capScale;
        faces_.triangle(a1, a1 + c0, a1 + c1, cap, axis);
        faces_.triangle(a0, a0 + c0, a0 + c1, cap, -axis);
    }
}


// Builds a fan from the first corner, so n sides take n - 2 triangles: a hexagon takes 4, and
// fewer than 3 sides draw nothing.
void ShapeBuilder::disc(glm::vec3 centre, glm::vec3 normal, float radius, int sides, Rgb colour,
                        std::uint8_t emissive) {
    normal = glm::normalize(normal);
    glm::vec3 u, v;
    basis(normal, u, v);
    glm::vec3 first{}, prev{};
    for (int i = 0; i < sides; ++i) {
        const float t = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
        const glm::vec3 p = centre + (u * std::cos(t) + v * std::sin(t)) * radius;
        // The first two corners are only remembered; from the third on, each closes a triangle
        // with the one before it.
        if (i == 0) first = p;
        else if (i >= 2) faces_.triangle(first, prev, p, colour, normal, emissive);
        prev = p;
    }
}

void ShapeBuilder::wheel(glm::vec3 centre, float radius, float halfWidth, Rgb tyre, Rgb rim, int sides) {
    const glm::vec3 x(1, 0, 0);
    // Dark tyre walls; the rim and hub sit a hair proud of each face so they never z-fight.
    prism(centre, x, radius, halfWidth, sides, tyre, shade(tyre, 1.25f));
    for (float s : {-1.0f, 1.0f}) {
        // The sign s picks the end face and also turns the disc outwards. The hub stands twice as
        // far out as the rim so that it stays in front of it.
        const glm::vec3 face = centre + x * (s * halfWidth);
        disc(face + x * (s * 0.008f), x * s, radius * 0.62f, sides, rim);
        disc(face + x * (s * 0.016f), x * s, radius * 0.22f, 6, shade(rim, 0.6f));
    }
}

// Only the sign of facing matters for the direction; the order of z0 and z1 does not decide which
// side shows.
void ShapeBuilder::panelX(float x, float z0, float z1, float y0, float y1, Rgb colour, float facing,
                          std::uint8_t emissive) {
    faces_.quad({x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, colour, {facing, 0, 0}, emissive);
}

void ShapeBuilder::panelZ(float z, float x0, float x1, float y0, float y1, Rgb colour, float facing,
                          std::uint8_t emissive) {
    faces_.quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, colour, {0, 0, facing}, emissive);
}

// Note the mesh's vertex count before adding the glass and pass it here before adding anything
// opaque, as everything from first to the end is changed. A first at or past the end does nothing.
void ShapeBuilder::setAlphaFrom(std::size_t first, std::uint8_t alpha) {
    for (std::size_t i = first; i < out_->vertices.size(); ++i) out_->vertices[i].a = alpha;
}

}  // namespace cb::models
