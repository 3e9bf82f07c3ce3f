/*
 * Builds flat-shaded, single-coloured meshes by appending to a MeshData the caller owns. Boxes and
 * flat rectangles are made of quads, cones of triangles, and both primitives add their own
 * vertices and then indices offset to them. Several shapes can therefore share one mesh. Corner
 * order decides which way a face points, as the normal is taken from it.
 */
#pragma once
// Small meshes built in code for the render tests, the demo pictures and the benchmark.
#include <cmath>

#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace cb::test {

struct Rgb {
    std::uint8_t r, g, b;
};

inline void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Rgb col,
                    std::uint8_t emissive = 0) {
    // Counter-clockwise corners give a normal towards the viewer. Only a, b and c are used, so d
    // must lie in their plane, and the three must not be collinear or the normalised vector has no
    // length to divide by.
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    // Must be read before the vertices are pushed, so that it indexes the first new one.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) {
        Vertex v;
        v.position = p;
        v.normal = n;
        v.r = col.r;
        v.g = col.g;
        v.b = col.b;
        v.emissive = emissive;
        m.vertices.push_back(v);
    }
    // Two triangles share the diagonal a-c: with base 4 the indices are 4, 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

inline void addTriangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, Rgb col) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c}) {
        Vertex v;
        v.position = p;
        v.normal = n;
        v.r = col.r;
        v.g = col.g;
        v.b = col.b;
        m.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

/// An axis-aligned box from `lo` to `hi`, faces wound counter-clockwise from outside.
inline void addBox(MeshData& m, glm::vec3 lo, glm::vec3 hi, Rgb col, std::uint8_t emissive = 0) {
    // Corners 0-3 go round the lo.z side and 4-7 repeat them at hi.z.
    glm::vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                      {lo.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z},
                      {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    addQuad(m, p[4], p[5], p[6], p[7], col, emissive);  // +z
    addQuad(m, p[1], p[0], p[3], p[2], col, emissive);  // -z
    addQuad(m, p[5], p[1], p[2], p[6], col, emissive);  // +x
    addQuad(m, p[0], p[4], p[7], p[3], col, emissive);  // -x
    addQuad(m, p[7], p[6], p[2], p[3], col, emissive);  // +y
    addQuad(m, p[0], p[1], p[5], p[4], col, emissive);  // -y
}

inline MeshData box(glm::vec3 lo, glm::vec3 hi, Rgb col, std::uint8_t emissive = 0) {
    MeshData m;
    addBox(m, lo, hi, col, emissive);
    return m;
}

/// A flat horizontal rectangle at height y.
inline void addFlat(MeshData& m, float x0, float z0, float x1, float z1, float y, Rgb col,
                    std::uint8_t emissive = 0) {
    // Starting at z1 makes the normal point up, provided x0 < x1 and z0 < z1.
    addQuad(m, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0}, col, emissive);
}

/// A cone or pyramid with `sides` faces, base centred at `base`.
inline void addCone(MeshData& m, glm::vec3 base, float radius, float height, int sides, Rgb col) {
    glm::vec3 tip = base + glm::vec3(0, height, 0);
    for (int i = 0; i < sides; ++i) {
        float a0 = 6.2831853f * float(i) / float(sides);
        float a1 = 6.2831853f * float(i + 1) / float(sides);
        glm::vec3 p0 = base + glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius;
        glm::vec3 p1 = base + glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius;
        // p1 comes before p0 so that the normal points outwards. No base is added, so the cone is
        // open underneath.
        addTriangle(m, p1, p0, tip, col);
    }
}

}  // namespace cb::test
