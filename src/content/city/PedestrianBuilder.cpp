/*
 * Derives walking data from a road network that is already built. One pass turns each face of the
 * road graph into a loop along the middle of its pavement plus an area that refers to that loop;
 * the other paints a grid of cells as walkable, water, road or blocked. Both read the faces or
 * outlines that RoadGraph::finalize prepares, and the grid also reads the colliders, so those must
 * be in the city first. The two passes write separate fields and do not depend on each other.
 */
#include "content/city/PedestrianBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityMetrics.h"
#include "content/city/MeshBuilder.h"

namespace cb::city {

namespace {
constexpr float kWalkOffset = RoadGraph::kHalfWidth + RoadGraph::kPavementWidth * 0.5f;
}

void PedestrianBuilder::build(CityLayout& city) {
    paths(city);
    grid(city);
}

void PedestrianBuilder::paths(CityLayout& city) {
    const RoadGraph& g = city.roads;
    const float y = RoadGraph::kKerbHeight;
    for (const auto& face : g.faces()) {
        const std::size_t n = face.size();
        std::vector<glm::vec2> poly;
        for (int id : face) poly.push_back(g.node(id).position);
        std::vector<glm::vec3> loop;
        for (std::size_t k = 0; k < n; ++k) {
            const glm::vec2 a = poly[k], b = poly[(k + 1) % n], c = poly[(k + 2) % n];
            const glm::vec2 d0 = glm::normalize(b - a), d1 = glm::normalize(c - b);
            // Faces are wound to positive area, which puts the block on the right of travel, so
            // the offset moves the path off the road and onto this block's pavement. p0 ends the
            // straight along a to b and p1 begins the next one.
            const glm::vec2 p0 = b - d0 * RoadGraph::kSetback + rightOf(d0) * kWalkOffset;
            const glm::vec2 p1 = b + d1 * RoadGraph::kSetback + rightOf(d1) * kWalkOffset;
            const glm::vec2 start = a + d0 * RoadGraph::kSetback + rightOf(d0) * kWalkOffset;
            loop.push_back({start.x, y, start.y});
            // Round the corner on the same curve as the kerb.
            glm::vec2 ctrl = (p0 + p1) * 0.5f;
            const float cross = d0.x * d1.y - d0.y * d1.x;
            // 0.15 is the sine of about 8.6 degrees. Nearer to parallel than that, the lines meet
            // far away or nowhere, so the midpoint stays as control point and the corner becomes a
            // straight join.
            if (std::abs(cross) > 0.15f) {
                const glm::vec2 w = p1 - p0;
                ctrl = p0 + d0 * ((w.x * d1.y - w.y * d1.x) / cross);
            }
            // Five samples of a quadratic curve from p0 to p1. The last one, p1, coincides with
            // the start point of the next side.
            for (int i = 0; i <= 4; ++i) {
                const float t = static_cast<float>(i) / 4.0f;
                const glm::vec2 q = (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * ctrl + t * t * p1;
                loop.push_back({q.x, y, q.y});
            }
        }
        city.walkPaths.push_back(loop);
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 p : poly) lo = glm::min(lo, p), hi = glm::max(hi, p);
        const glm::vec2 c = (lo + hi) * 0.5f;
        // Busier toward the middle of town and by the water.
        const float busy = std::clamp(1.0f - glm::length(c) / 500.0f, 0.2f, 1.0f);
        // The index refers to the loop pushed just above, so that push must come first. The last
        // number falls with distance from the origin: 16 at the centre, 10 at 250 m, and 6 from
        // 400 m outward.
        city.pedestrianAreas.push_back({{c.x, y, c.y}, (hi - lo) * 0.5f, static_cast<int>(city.walkPaths.size()) - 1,
                                        4 + static_cast<int>(busy * 12.0f)});
    }
}

// Later passes overwrite earlier ones, so their order is the priority: water, then roads (which
// carry bridges across it), then bridge pavements, then obstacles. Moving the water pass down
// would erase the bridges.
void PedestrianBuilder::grid(CityLayout& city) {
    WalkGrid& w = city.walkGrid;
    const float ext = CityMetrics::kExtent;
    w.origin = {-ext, -ext};
    w.cellSize = 2.0f;
    w.width = w.height = static_cast<int>(2.0f * ext / w.cellSize);
    w.cells.assign(static_cast<std::size_t>(w.width * w.height), WalkCell::Walkable);
    auto centreOf = [&](int x, int z) {
        return w.origin + glm::vec2((static_cast<float>(x) + 0.5f) * w.cellSize, (static_cast<float>(z) + 0.5f) * w.cellSize);
    };
    auto cell = [&](int x, int z) -> WalkCell& { return w.cells[static_cast<std::size_t>(z * w.width + x)]; };
    // Cells whose centres lie in a box and pass the test become `kind`.
    auto raster = [&](glm::vec2 lo, glm::vec2 hi, auto&& test, WalkCell kind) {
        // The box only picks candidate cells, clamped to the grid; the test on each cell's centre
        // decides.
        const int x0 = std::max(0, static_cast<int>((lo.x - w.origin.x) / w.cellSize));
        const int z0 = std::max(0, static_cast<int>((lo.y - w.origin.y) / w.cellSize));
        const int x1 = std::min(w.width - 1, static_cast<int>((hi.x - w.origin.x) / w.cellSize));
        const int z1 = std::min(w.height - 1, static_cast<int>((hi.y - w.origin.y) / w.cellSize));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (test(centreOf(x, z))) cell(x, z) = kind;
    };
    raster({-ext, -CityMetrics::kChannelHalf}, {ext, CityMetrics::kChannelHalf}, [](glm::vec2) { return true; }, WalkCell::Water);
    const RoadGraph& g = city.roads;
    for (const RoadEdge& e : g.edges()) {
        const glm::vec2 a = g.node(e.a).position, b = g.node(e.b).position, d = (b - a) / e.length;
        // The box round a street parallel to an axis has no width, so the padding is what brings
        // its cells in; it must be at least kHalfWidth.
        const glm::vec2 lo = glm::min(a, b) - glm::vec2(5.0f), hi = glm::max(a, b) + glm::vec2(5.0f);
        raster(lo, hi, [&](glm::vec2 p) {
            const float along = glm::dot(p - a, d);
            return along >= 0.0f && along <= e.length && std::abs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) <= RoadGraph::kHalfWidth;
        }, WalkCell::Road);
    }
    for (std::size_t n = 0; n < g.nodes().size(); ++n) {
        const auto outline = g.junctionOutline(static_cast<int>(n), RoadGraph::kHalfWidth);
        const glm::vec2 c = g.node(static_cast<int>(n)).position, r(RoadGraph::kSetback + RoadGraph::kHalfWidth + 1.0f);
        raster(c - r, c + r, [&](glm::vec2 p) { return insidePolygon(outline, p); }, WalkCell::Road);
    }
    // Bridge pavements are walkable over the water.
    for (const RoadEdge& e : g.edges()) {
        if (!e.bridge) continue;
        const glm::vec2 a = g.node(e.a).position;
        const float half = RoadGraph::kHalfWidth + RoadGraph::kPavementWidth;
        // Only a.x is used, so a bridge is taken to run along z. The strict comparison leaves the
        // carriageway cells as Road.
        raster({a.x - half, -CityMetrics::kChannelHalf}, {a.x + half, CityMetrics::kChannelHalf}, [&](glm::vec2 p) {
            return std::abs(p.x - a.x) > RoadGraph::kHalfWidth;
        }, WalkCell::Walkable);
    }
    for (const BoxCollider& c : city.colliders) {
        if (c.kind != ColliderKind::Building && c.kind != ColliderKind::Prop && c.kind != ColliderKind::Railing &&
            c.kind != ColliderKind::Wall && c.kind != ColliderKind::BridgeSide)
            continue;
        const glm::vec2 centre(c.centre.x, c.centre.z), half(c.halfExtents.x, c.halfExtents.z);
        // Half the diagonal covers the box at any yaw: half extents 3 and 4 give 5.1.
        const float reach = glm::length(half) + 0.1f;
        raster(centre - glm::vec2(reach), centre + glm::vec2(reach), [&](glm::vec2 p) {
            // Turning the point by the opposite yaw brings it into the collider's own axes, where
            // a plain extent check works. The 0.3 widens the obstacle on each side.
            const glm::vec2 l = rotateYaw(p - centre, -c.yawDegrees);
            return std::abs(l.x) <= half.x + 0.3f && std::abs(l.y) <= half.y + 0.3f;
        }, WalkCell::Blocked);
    }
}

}  // namespace cb::city
