/*
 * Builds flat-shaded meshes out of four-cornered faces, each with its own vertices so that
 * neighbouring faces keep separate normals. Both shapes append faces to a fresh mesh and hand it
 * out as const.
 */
#include "platform/traffic/PlainMeshes.h"

#include <cmath>

namespace cb {

namespace {
// Corners run counter-clockwise seen from outside, which makes the cross product point outwards.
// The first three must not lie on one line, or there is no normal to take.
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color col) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) {
        Vertex v;
        v.position = p;
        v.normal = n;
        // Truncates, so 0.5 becomes 127; components must lie within 0-1 to fit a byte.
        v.r = static_cast<std::uint8_t>(col.r * 255.0f);
        v.g = static_cast<std::uint8_t>(col.g * 255.0f);
        v.b = static_cast<std::uint8_t>(col.b * 255.0f);
        m.vertices.push_back(v);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}
}  // namespace

std::shared_ptr<const MeshData> PlainMeshes::box(glm::vec3 size, Color color) {
    auto m = std::make_shared<MeshData>();
    const float x = size.x * 0.5f, y = size.y, z = size.z * 0.5f;
    const glm::vec3 p[8] = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z},
                            {-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}};
    quad(*m, p[4], p[7], p[6], p[5], color);  // top
    quad(*m, p[0], p[1], p[2], p[3], color);  // bottom
    quad(*m, p[3], p[2], p[6], p[7], color);  // +z
    quad(*m, p[1], p[0], p[4], p[5], color);  // -z
    quad(*m, p[2], p[1], p[5], p[6], color);  // +x
    quad(*m, p[0], p[3], p[7], p[4], color);  // -x
    return m;
}

std::shared_ptr<const MeshData> PlainMeshes::column(float radius, float height, Color color) {
    auto m = std::make_shared<MeshData>();
    constexpr int kSides = 8;
    const glm::vec3 top(0, height, 0);
    // Each side adds a wall and a wedge of the top, 64 vertices in all; the underside is left
    // open.
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / kSides,
                    a1 = 6.2831853f * static_cast<float>(i + 1) / kSides;
        const glm::vec3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius),
            p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        quad(*m, p0, p1, p1 + glm::vec3(0, height, 0), p0 + glm::vec3(0, height, 0), color);
        // The wedge repeats `top` as its fourth corner, so its second triangle has no area.
        quad(*m, top, p0 + glm::vec3(0, height, 0), p1 + glm::vec3(0, height, 0), top, color);
    }
    return m;
}

}  // namespace cb
