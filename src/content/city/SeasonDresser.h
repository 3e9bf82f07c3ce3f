#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "content/city/ChunkSet.h"
#include "content/city/CityRandom.h"

namespace cb::city {

/// Everything that changes with the mode: canopies, fallen leaves, snow, lit windows and
/// lamp light. The shared meshes stay the same in every mode; these go into the dressing.
class SeasonDresser {
public:
    explicit SeasonDresser(ChunkSet& chunks) : chunks_(&chunks) {}

    /// A tree: trunk in the shared mesh, canopy per mode.
    void tree(glm::vec3 base, float size, bool conifer, CityRandom& rng);
    /// Snow over a flat upward area (roof tops, pavements, lawns), `lift` above it.
    void snowQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float lift = 0.03f);
    void snowStrip(const std::vector<glm::vec3>& left, const std::vector<glm::vec3>& right, float lift = 0.02f);
    void snowFan(const std::vector<glm::vec3>& points, float lift = 0.02f);
    void snowGable(glm::vec3 base, glm::vec2 half, float height, float yawDegrees);
    /// Fallen leaves scattered round a point.
    void leaves(glm::vec2 centre, float radius, float y, int count, CityRandom& rng);
    /// Night: a window pane glowing just in front of a facade.
    void litWindow(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 facing);
    /// Night: lamp light on the pavement, an upward quad.
    void lampPool(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);

private:
    ChunkSet* chunks_;
};

}  // namespace cb::city
