/*
 * Bakes placed meshes into shared world-space chunks. add finds or makes the chunk for a mesh's
 * cell, layer, material and shadow flag, then appends its transformed vertices and shifted
 * indices. index_ maps each key to a position in chunks_, so the two must grow and be cleared
 * together.
 */
#include "platform/render/StaticBatch.h"

#include <cmath>

namespace cb {

namespace {

// The factor is held to 0..1, so a tint can darken but not brighten: 200 at 0.5 gives 100, and at
// 2.0 stays 200.
std::uint8_t scaleByte(std::uint8_t v, float f) {
    float r = std::round(float(v) * std::clamp(f, 0.0f, 1.0f));
    return static_cast<std::uint8_t>(r);
}

}  // namespace

void StaticBatch::add(const MeshData& mesh, const glm::mat4& transform, int layer,
                      bool castsShadow, const glm::vec4& tint) {
    if (mesh.empty()) return;
    Aabb local;
    for (const Vertex& v : mesh.vertices) local.add(v.position);
    Aabb world = local.transformed(transform);
    // The box centre picks one cell for the whole mesh, even if it reaches into others. floor
    // keeps cells even across zero: with cells of 100, x = -30 falls in cell -1, not 0.
    glm::vec3 c = world.centre();
    Key key{int(std::floor(c.x / cellSize_)), int(std::floor(c.z / cellSize_)), layer,
            int(mesh.material), castsShadow};
    auto [it, inserted] = index_.try_emplace(key, chunks_.size());
    if (inserted) {
        Chunk chunk;
        chunk.mesh.material = mesh.material;
        chunk.layer = layer;
        chunk.castsShadow = castsShadow;
        chunks_.push_back(std::move(chunk));
    }
    Chunk& chunk = chunks_[it->second];
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    auto base = static_cast<std::uint32_t>(chunk.mesh.vertices.size());
    chunk.mesh.vertices.reserve(chunk.mesh.vertices.size() + mesh.vertices.size());
    bool tinted = tint != glm::vec4(1.0f);
    for (Vertex v : mesh.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        v.normal = len > 0.0f ? n / len : v.normal;
        if (tinted) {
            v.r = scaleByte(v.r, tint.r);
            v.g = scaleByte(v.g, tint.g);
            v.b = scaleByte(v.b, tint.b);
            v.a = scaleByte(v.a, tint.a);
        }
        chunk.mesh.vertices.push_back(v);
    }
    for (std::uint32_t i : mesh.indices) chunk.mesh.indices.push_back(base + i);
    chunk.bounds.add(world);
}

std::size_t StaticBatch::triangleCount() const {
    std::size_t n = 0;
    for (const Chunk& c : chunks_) n += c.mesh.triangleCount();
    return n;
}

void StaticBatch::clear() {
    chunks_.clear();
    index_.clear();
}

}  // namespace cb
