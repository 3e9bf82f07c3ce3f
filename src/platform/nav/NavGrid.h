#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Module.h"

namespace cb {

/// The walkable grid agents find their way over: square cells on the ground plane (x, z),
/// row-major, cell (0, 0) starting at `origin`.
class NavGrid : public Module {
public:
    NavGrid(glm::vec2 origin, float cellSize, int width, int height,
            std::vector<std::uint8_t> walkable);
    /// From any grid: `walkable(x, z)` says whether a cell can be walked.
    NavGrid(glm::vec2 origin, float cellSize, int width, int height,
            const std::function<bool(int, int)>& walkable);

    glm::vec2 origin() const { return origin_; }
    float cellSize() const { return cellSize_; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool walkable(int x, int z) const;
    bool walkable(glm::vec2 p) const;
    void setWalkable(int x, int z, bool on);

    /// A smoothed path of ground points from `from` to `to` (both included, the first being
    /// `from`). When `to` cannot be reached it ends at the reachable cell nearest to it; empty
    /// when `from` is nowhere near a walkable cell.
    std::vector<glm::vec2> findPath(glm::vec2 from, glm::vec2 to) const;
    /// True when the straight line from a to b crosses only walkable cells.
    bool lineOfSight(glm::vec2 a, glm::vec2 b) const;

private:
    glm::ivec2 cellOf(glm::vec2 p) const;
    glm::vec2 centreOf(glm::ivec2 c) const;
    bool inside(glm::ivec2 c) const {
        return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_;
    }
    int index(glm::ivec2 c) const { return c.y * width_ + c.x; }
    /// The walkable cell nearest to `c` within a few cells; (-1, -1) when none.
    glm::ivec2 nearestWalkable(glm::ivec2 c, int radius) const;

    glm::vec2 origin_;
    float cellSize_;
    int width_, height_;
    std::vector<std::uint8_t> cells_;
};

}  // namespace cb
