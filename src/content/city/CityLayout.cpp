/*
 * Answers simple questions about a finished layout: whether a point is in a trigger, what a
 * walking cell holds, and how many triangles and lane kilometres there are.
 */
#include "content/city/CityLayout.h"

#include <cmath>

#include "content/city/MeshBuilder.h"

namespace cb::city {

bool TriggerVolume::contains(glm::vec3 p) const {
    const glm::vec3 local = rotateYaw(p - centre, -yawDegrees) - boxOffset;
    return std::abs(local.x) <= halfExtents.x && std::abs(local.y) <= halfExtents.y &&
           std::abs(local.z) <= halfExtents.z;
}

WalkCell WalkGrid::at(glm::vec2 p) const {
    // Floor keeps points just below the origin outside: -0.5 cells becomes -1 and reads as
    // Blocked, where a plain cast would give 0.
    const int x = static_cast<int>(std::floor((p.x - origin.x) / cellSize));
    const int y = static_cast<int>(std::floor((p.y - origin.y) / cellSize));
    if (x < 0 || y < 0 || x >= width || y >= height) return WalkCell::Blocked;
    return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::size_t CityLayout::triangleCount(int mode) const {
    std::size_t n = 0;
    for (const CityChunk& c : chunks) n += c.triangleCount(mode);
    return n;
}

float CityLayout::laneKilometres() const {
    float m = 0.0f;
    // Road lanes come first in the list, so stopping at their count leaves out the junction
    // connectors.
    for (int i = 0; i < lanes->roadLaneCount(); ++i) m += lanes->lane(i).length;
    return m / 1000.0f;
}

}  // namespace cb::city
