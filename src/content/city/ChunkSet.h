#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "content/city/CityLayout.h"
#include "content/city/MeshBuilder.h"

namespace cb::city {

/// Sorts geometry into the square chunks of the city by a reference point, so each builder
/// just says where a thing stands.
class ChunkSet {
public:
    ChunkSet(float extent, float chunkSize, int perSide);

    MeshBuilder opaque(glm::vec2 at) { return MeshBuilder(chunkAt(at).opaque); }
    MeshBuilder water(glm::vec2 at) { return MeshBuilder(chunkAt(at).water); }
    MeshBuilder glass(glm::vec2 at) { return MeshBuilder(chunkAt(at).glass); }
    MeshBuilder dressing(int mode, glm::vec2 at) {
        return MeshBuilder(chunkAt(at).dressing[static_cast<std::size_t>(mode)]);
    }
    MeshBuilder detail(glm::vec2 at) { return MeshBuilder(chunkAt(at).detail); }
    MeshBuilder props(glm::vec2 at) { return MeshBuilder(chunkAt(at).props); }
    MeshBuilder detailDressing(int mode, glm::vec2 at) {
        return MeshBuilder(chunkAt(at).detailDressing[static_cast<std::size_t>(mode)]);
    }

    /// Computes bounds and hands the chunks over, empty ones dropped.
    std::vector<CityChunk> finish();

private:
    CityChunk& chunkAt(glm::vec2 p);

    float extent_, size_;
    int perSide_;
    std::vector<CityChunk> chunks_;
};

}  // namespace cb::city
