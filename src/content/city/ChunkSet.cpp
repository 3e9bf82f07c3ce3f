#include "content/city/ChunkSet.h"

#include <algorithm>
#include <cmath>

namespace cb::city {

ChunkSet::ChunkSet(float extent, float chunkSize, int perSide) : extent_(extent), size_(chunkSize), perSide_(perSide) {
    chunks_.resize(static_cast<std::size_t>(perSide * perSide));
    for (int z = 0; z < perSide; ++z)
        for (int x = 0; x < perSide; ++x) {
            CityChunk& c = chunks_[static_cast<std::size_t>(z * perSide + x)];
            c.ix = x;
            c.iz = z;
            c.opaque.material = MeshMaterial::Opaque;
            c.water.material = MeshMaterial::Water;
            c.glass.material = MeshMaterial::Glass;
        }
}

CityChunk& ChunkSet::chunkAt(glm::vec2 p) {
    const int x = std::clamp(static_cast<int>(std::floor((p.x + extent_) / size_)), 0, perSide_ - 1);
    const int z = std::clamp(static_cast<int>(std::floor((p.y + extent_) / size_)), 0, perSide_ - 1);
    return chunks_[static_cast<std::size_t>(z * perSide_ + x)];
}

std::vector<CityChunk> ChunkSet::finish() {
    std::vector<CityChunk> out;
    for (CityChunk& c : chunks_) {
        auto add = [&](const MeshData& m) {
            for (const Vertex& v : m.vertices) c.bounds.include(v.position);
        };
        add(c.opaque);
        add(c.water);
        add(c.glass);
        for (const MeshData& d : c.dressing) add(d);
        add(c.detail);
        add(c.props);
        for (const MeshData& d : c.detailDressing) add(d);
        if (c.bounds.valid()) out.push_back(std::move(c));
    }
    chunks_.clear();
    return out;
}

}  // namespace cb::city
