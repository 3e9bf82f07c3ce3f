/*
 * Collects the city's geometry into a square grid of chunks and then packs it for drawing.
 * Builders ask for a mesh by ground position and append to it; the chunk is picked from that one
 * reference point, so a large object is not cut at chunk borders. The closing step moves flat, low
 * faces into separate ground meshes, measures each chunk's bounds and gives up the chunks that
 * hold anything. It empties the grid, so it has to come after the last builder.
 */
#include "content/city/ChunkSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace cb::city {

// Chunks are stored row by row, z first; chunkAt relies on the same z * perSide + x order.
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

// Clamping puts points on or past the border into the outermost chunks. With extent 400 and size
// 100, x = 130 gives 5, and x = 400 gives 8, which becomes 7.
CityChunk& ChunkSet::chunkAt(glm::vec2 p) {
    const int x = std::clamp(static_cast<int>(std::floor((p.x + extent_) / size_)), 0, perSide_ - 1);
    const int z = std::clamp(static_cast<int>(std::floor((p.y + extent_) / size_)), 0, perSide_ - 1);
    return chunks_[static_cast<std::size_t>(z * perSide_ + x)];
}

namespace {

// Moves the faces flat at street level from `mesh` to `ground`; each keeps only the vertices it uses.
void splitStreetLevel(MeshData& mesh, MeshData& ground) {
    constexpr float kTop = RoadGraph::kKerbHeight + 0.05f;
    MeshData raised;
    raised.material = ground.material = mesh.material;
    constexpr std::uint32_t kNone = ~0u;
    std::vector<std::uint32_t> toRaised(mesh.vertices.size(), kNone), toGround(mesh.vertices.size(), kNone);
    auto flatLow = [&](std::uint32_t i) {
        const Vertex& v = mesh.vertices[i];
        return v.normal.y > 0.99f && v.position.y <= kTop;
    };
    // A triangle moves only if all three corners face up and lie low, so a wall's foot or a ramp
    // stays raised.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* tri = &mesh.indices[t];
        const bool low = flatLow(tri[0]) && flatLow(tri[1]) && flatLow(tri[2]);
        MeshData& dst = low ? ground : raised;
        std::vector<std::uint32_t>& map = low ? toGround : toRaised;
        for (int k = 0; k < 3; ++k) {
            std::uint32_t& m = map[tri[k]];
            // The first use of a vertex copies it and later uses share that copy; one used on both
            // sides is copied into both meshes.
            if (m == kNone) {
                m = static_cast<std::uint32_t>(dst.vertices.size());
                dst.vertices.push_back(mesh.vertices[tri[k]]);
            }
            dst.indices.push_back(m);
        }
    }
    mesh = std::move(raised);
}

}  // namespace

std::vector<CityChunk> ChunkSet::finish() {
    std::vector<CityChunk> out;
    for (CityChunk& c : chunks_) {
        // Splitting comes before the bounds and trimming below, which must see the final meshes.
        splitStreetLevel(c.opaque, c.ground);
        for (std::size_t m = 0; m < c.dressing.size(); ++m) splitStreetLevel(c.dressing[m], c.groundDressing[m]);
        auto add = [&](MeshData& m) {
            for (const Vertex& v : m.vertices) c.bounds.include(v.position);
            // The city lives as long as the process: give back what the builders' growth left over.
            m.vertices.shrink_to_fit();
            m.indices.shrink_to_fit();
        };
        add(c.opaque);
        add(c.water);
        add(c.glass);
        for (MeshData& d : c.dressing) add(d);
        add(c.detail);
        add(c.props);
        for (MeshData& d : c.detailDressing) add(d);
        add(c.ground);
        for (MeshData& d : c.groundDressing) add(d);
        // Bounds stay inverted when no mesh had a vertex, which is how an empty chunk is
        // recognised.
        if (c.bounds.valid()) out.push_back(std::move(c));
    }
    chunks_.clear();
    return out;
}

}  // namespace cb::city
