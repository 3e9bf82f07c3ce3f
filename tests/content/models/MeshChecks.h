#pragma once
// Shared checks on meshes built in code.
#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace cb::models::test {

struct MeshReport {
    std::size_t degenerate = 0;      // triangles with next to no area
    std::size_t windingMismatch = 0; // stored normal disagrees with the winding
    float outwardShare = 0;          // share of area facing away from the centre
};

// "Away from the centre" is judged in the box around the mesh scaled to a cube, so long,
// flat shapes (a bus, a car's bonnet) are judged like round ones.
inline MeshReport inspect(const MeshData& m) {
    MeshReport r;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f, half = glm::max((hi - lo) * 0.5f, glm::vec3(1e-3f));
    double outward = 0, total = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vertex& a = m.vertices[m.indices[i]];
        const Vertex& b = m.vertices[m.indices[i + 1]];
        const Vertex& c = m.vertices[m.indices[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        const float area = glm::length(n) * 0.5f;
        if (area < 1e-7f) {
            ++r.degenerate;
            continue;
        }
        if (glm::dot(n, a.normal) <= 0) ++r.windingMismatch;
        const glm::vec3 mid = (a.position + b.position + c.position) / 3.0f;
        total += area;
        if (glm::dot(n / half, (mid - centre) / half) > 0) outward += area;
    }
    r.outwardShare = total > 0 ? static_cast<float>(outward / total) : 0.0f;
    return r;
}

}  // namespace cb::models::test
