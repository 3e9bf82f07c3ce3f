/*
 * Tells which cells of an x/z ground grid can be walked on and finds ways between two points
 * across them. Points become cells, a search over the cells gives a chain of centres, and that
 * chain is cut down to the corners that matter. The search and the sight test that shortens its
 * result both refuse to squeeze diagonally past a blocked cell, so shortening keeps to the same
 * rule.
 */
#include "platform/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace cb {

NavGrid::NavGrid(glm::vec2 origin, float cellSize, int width, int height,
                 std::vector<std::uint8_t> walkable)
    : origin_(origin),
      cellSize_(cellSize),
      width_(width),
      height_(height),
      cells_(std::move(walkable)) {
    // A list that is too short is filled up with blocked cells and one that is too long is cut, so
    // the cell count matches the grid's size.
    cells_.resize(static_cast<std::size_t>(std::max(0, width * height)), 0);
}

// Delegates with an empty list so that the cells all exist, blocked, before the callback fills
// them in.
NavGrid::NavGrid(glm::vec2 origin, float cellSize, int width, int height,
                 const std::function<bool(int, int)>& walkable)
    : NavGrid(origin, cellSize, width, height, std::vector<std::uint8_t>{}) {
    for (int z = 0; z < height; ++z)
        for (int x = 0; x < width; ++x)
            cells_[static_cast<std::size_t>(z * width + x)] = walkable(x, z) ? 1 : 0;
}

glm::ivec2 NavGrid::cellOf(glm::vec2 p) const {
    const glm::vec2 q = (p - origin_) / cellSize_;
    // Rounds down, as a plain cast would turn -0.5 into 0 and put a point just outside the grid
    // into its first cell.
    return {static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y))};
}

glm::vec2 NavGrid::centreOf(glm::ivec2 c) const {
    return origin_ + (glm::vec2(c) + 0.5f) * cellSize_;
}

bool NavGrid::walkable(int x, int z) const {
    return inside({x, z}) && cells_[static_cast<std::size_t>(index({x, z}))] != 0;
}

bool NavGrid::walkable(glm::vec2 p) const {
    const glm::ivec2 c = cellOf(p);
    return walkable(c.x, c.y);
}

void NavGrid::setWalkable(int x, int z, bool on) {
    if (inside({x, z})) cells_[static_cast<std::size_t>(index({x, z}))] = on ? 1 : 0;
}

// Searches a square of cells around c and returns (-1, -1) when none is open, which callers detect
// by a negative x. Among equally near cells the first one scanned wins.
glm::ivec2 NavGrid::nearestWalkable(glm::ivec2 c, int radius) const {
    glm::ivec2 best(-1);
    int bestD = 1 << 30;
    for (int dz = -radius; dz <= radius; ++dz)
        for (int dx = -radius; dx <= radius; ++dx) {
            const glm::ivec2 q = c + glm::ivec2(dx, dz);
            const int d = dx * dx + dz * dz;
            if (d < bestD && walkable(q.x, q.y)) bestD = d, best = q;
        }
    return best;
}

bool NavGrid::lineOfSight(glm::vec2 a, glm::vec2 b) const {
    // Walk every cell the segment touches (grid traversal), so no corner is cut.
    const glm::vec2 p = (a - origin_) / cellSize_, q = (b - origin_) / cellSize_;
    glm::ivec2 c(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    const glm::ivec2 end(static_cast<int>(std::floor(q.x)), static_cast<int>(std::floor(q.y)));
    const glm::vec2 d = q - p;
    const int stepX = d.x > 0 ? 1 : -1, stepZ = d.y > 0 ? 1 : -1;
    const float inf = 1e30f;
    const float dtX = d.x != 0 ? std::abs(1.0f / d.x) : inf,
                dtZ = d.y != 0 ? std::abs(1.0f / d.y) : inf;
    // tX and tZ are the shares of the segment covered when it next crosses a cell border on that
    // axis. From x 0.25 to 2.25, dtX is 0.5 and the first border comes at 0.75 * 0.5 = 0.375.
    float tX =
        d.x != 0 ? (d.x > 0 ? (std::floor(p.x) + 1 - p.x) : (p.x - std::floor(p.x))) * dtX : inf;
    float tZ =
        d.y != 0 ? (d.y > 0 ? (std::floor(p.y) + 1 - p.y) : (p.y - std::floor(p.y))) * dtZ : inf;
    if (!walkable(c.x, c.y)) return false;
    // Bounds the walk by the number of border crossings, so a rounding error that steps past the
    // end cell cannot loop on; the result is then false.
    int steps = std::abs(end.x - c.x) + std::abs(end.y - c.y);
    while (c != end && steps-- > 0) {
        if (std::abs(tX - tZ) < 1e-6f) {  // through a corner: both neighbours must be open
            if (!walkable(c.x + stepX, c.y) || !walkable(c.x, c.y + stepZ)) return false;
            c.x += stepX, c.y += stepZ, tX += dtX, tZ += dtZ;
            // A diagonal step crosses two borders, so it uses up a second step.
            --steps;
        } else if (tX < tZ) {
            c.x += stepX, tX += dtX;
        } else {
            c.y += stepZ, tZ += dtZ;
        }
        if (!walkable(c.x, c.y)) return false;
    }
    return c == end;
}

std::vector<glm::vec2> NavGrid::findPath(glm::vec2 from, glm::vec2 to) const {
    glm::ivec2 start = cellOf(from), goal = cellOf(to);
    if (!walkable(start.x, start.y)) start = nearestWalkable(start, 3);
    // No open cell near the start gives an empty path.
    if (start.x < 0) return {};
    const bool goalOpen = walkable(goal.x, goal.y);
    if (!goalOpen) {
        const glm::ivec2 g = nearestWalkable(goal, 3);
        if (g.x >= 0) goal = g;
    }

    // A* with 8 neighbours; diagonals only between two open sides.
    const std::size_t n = cells_.size();
    std::vector<float> cost(n, 1e30f);
    std::vector<int> cameFrom(n, -1);
    std::vector<std::uint8_t> closed(n, 0);
    using Node = std::pair<float, int>;
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
    // The cost to the goal if nothing were in the way: 3 cells across and 1 down give 3.41. It
    // does not exceed the true cost, so a cell's cost is final once it is closed.
    auto h = [&](glm::ivec2 c) {
        const glm::vec2 d = glm::abs(glm::vec2(c - goal));
        return std::max(d.x, d.y) + 0.41421356f * std::min(d.x, d.y);
    };
    const int s = index(start);
    cost[static_cast<std::size_t>(s)] = 0;
    open.push({h(start), s});
    // Keeps the closed cell nearest the goal by h, so a goal that is walled off still yields a
    // path towards it.
    int best = s;
    float bestH = h(start);
    while (!open.empty()) {
        const int cur = open.top().second;
        open.pop();
        // A cell is pushed again whenever a cheaper way to it turns up; the older entries are
        // dropped here.
        if (closed[static_cast<std::size_t>(cur)]) continue;
        closed[static_cast<std::size_t>(cur)] = 1;
        // Undoes the row by row numbering: with a width of 10, 23 is cell (3, 2).
        const glm::ivec2 c(cur % width_, cur / width_);
        const float hc = h(c);
        if (hc < bestH) bestH = hc, best = cur;
        if (c == goal) break;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                const glm::ivec2 q = c + glm::ivec2(dx, dz);
                if (!walkable(q.x, q.y)) continue;
                if (dx && dz && (!walkable(c.x + dx, c.y) || !walkable(c.x, c.y + dz))) continue;
                const int qi = index(q);
                const float g =
                    cost[static_cast<std::size_t>(cur)] + (dx && dz ? 1.41421356f : 1.0f);
                if (g < cost[static_cast<std::size_t>(qi)]) {
                    cost[static_cast<std::size_t>(qi)] = g;
                    cameFrom[static_cast<std::size_t>(qi)] = cur;
                    open.push({g + h(q), qi});
                }
            }
    }

    const bool reached = closed[static_cast<std::size_t>(index(goal))] != 0;
    std::vector<glm::vec2> cellsPath;
    for (int cur = reached ? index(goal) : best; cur >= 0;
         cur = cameFrom[static_cast<std::size_t>(cur)])
        cellsPath.push_back(centreOf({cur % width_, cur / width_}));
    std::reverse(cellsPath.begin(), cellsPath.end());
    // Ends on the exact point asked for only if its own cell was open and reached; otherwise the
    // path ends at a cell's centre.
    if (reached && goalOpen) cellsPath.back() = to;
    cellsPath.front() = walkable(from) ? from : cellsPath.front();

    // String-pulling: keep only the corners that a straight line cannot skip.
    std::vector<glm::vec2> path{cellsPath.front()};
    std::size_t anchor = 0;
    // Neighbouring cells are taken as joined, so the test starts two ahead. If cell 0 sees 2 but
    // not 3, cell 2 is kept as a corner and becomes the new anchor.
    for (std::size_t i = 2; i < cellsPath.size(); ++i)
        if (!lineOfSight(cellsPath[anchor], cellsPath[i])) {
            anchor = i - 1;
            path.push_back(cellsPath[anchor]);
        }
    // The loop adds only corners, so the end is added here; a chain of one cell is already in the
    // path.
    if (cellsPath.size() > 1) path.push_back(cellsPath.back());
    return path;
}

}  // namespace cb
