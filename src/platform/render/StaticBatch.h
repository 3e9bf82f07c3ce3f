#pragma once
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Aabb.h"
#include "platform/render/MeshData.h"

namespace cb {

/// Merges many static meshes into chunks by ground cell, layer, material and shadow casting,
/// so that a whole city is a few dozen draws that can be culled cell by cell.
class StaticBatch {
public:
    struct Chunk {
        MeshData mesh;  // in world space
        Aabb bounds;
        int layer = 0;
        bool castsShadow = true;
    };

    explicit StaticBatch(float cellSize = 100.0f) : cellSize_(cellSize) {}

    /// Adds a copy of `mesh` placed by `transform`; `tint` multiplies its colours.
    void add(const MeshData& mesh, const glm::mat4& transform, int layer = 0,
             bool castsShadow = true, const glm::vec4& tint = glm::vec4(1.0f));

    const std::vector<Chunk>& chunks() const { return chunks_; }
    std::size_t triangleCount() const;
    float cellSize() const { return cellSize_; }
    void clear();

private:
    using Key = std::tuple<int, int, int, int, bool>;  // cell x, cell z, layer, material, shadow
    float cellSize_;
    std::vector<Chunk> chunks_;
    std::map<Key, std::size_t> index_;
};

}  // namespace cb
