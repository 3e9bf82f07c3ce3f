#pragma once
// Shared checks on meshes built in code.
#include <glm/glm.hpp>

#include "platform/render/MeshData.h"

namespace cb::models::test {

struct MeshReport {
    std::size_t degenerate = 0;      // triangles with next to no area
    std::size_t windingMismatch = 0; // stored normal disagrees with the winding
    float outwardShare = 0;          // share of area facing away from `centre`
};

inline MeshReport inspect(const MeshData& m, glm::vec3 centre) {
    MeshReport r;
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
        if (glm::dot(n, mid - centre) > 0) outward += area;
    }
    r.outwardShare = total > 0 ? static_cast<float>(outward / total) : 0.0f;
    return r;
}

}  // namespace cb::models::test
