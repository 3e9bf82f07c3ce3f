/*
 * Stores streets as nodes and edges and answers geometric questions about them: lane positions,
 * junction shapes, and whether a point is on the road. Nodes are added first, then edges, then
 * finalize sorts the edges round each node, traces the blocks between streets and caches the
 * junction outlines. Corner and junction queries rely on that sorted order and cache, so finalize
 * must run again after a change to the network. Ids are indices into the node and edge lists.
 */
#include "content/city/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cb::city {

// Degrees from +z toward +x: (0, 1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90.
float headingYaw(glm::vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }

bool insidePolygon(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        // Even-odd rule: each crossing of a ray toward +x flips the result. Using the same strict
        // comparison at both ends counts a shared corner once and skips level edges, so the
        // division never meets zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point on the segment: from (0, 0) to (10, 0), the point (13, 4)
    // gets t = 1.3, cut to 1, and distance 5. A segment of no length is treated as its point a.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

int RoadGraph::addNode(glm::vec2 position) {
    nodes_.push_back({position, {}});
    return static_cast<int>(nodes_.size()) - 1;
}

int RoadGraph::addEdge(int a, int b, int street, bool bridge, bool waterfront) {
    RoadEdge e;
    e.a = a;
    e.b = b;
    e.street = street;
    e.bridge = bridge;
    e.waterfront = waterfront;
    // Measured once here, so moving a node later would leave it stale. The ends must lie apart,
    // since directions and several queries divide by this length.
    e.length = glm::length(node(b).position - node(a).position);
    edges_.push_back(e);
    const int id = static_cast<int>(edges_.size()) - 1;
    nodes_[static_cast<std::size_t>(a)].edges.push_back(id);
    nodes_[static_cast<std::size_t>(b)].edges.push_back(id);
    return id;
}

// Expects n to be an end of e; for any other node it returns a without complaint.
int RoadGraph::otherEnd(int e, int n) const { return edge(e).a == n ? edge(e).b : edge(e).a; }

glm::vec2 RoadGraph::direction(int e, int n) const {
    return glm::normalize(node(otherEnd(e, n)).position - node(n).position);
}

glm::vec2 RoadGraph::laneHeading(int e, bool forward) const {
    const RoadEdge& r = edge(e);
    return forward ? direction(e, r.a) : direction(e, r.b);
}

glm::vec2 RoadGraph::lanePoint(const LanePosition& p, float lateral) const {
    const RoadEdge& r = edge(p.edge);
    const int from = p.forward ? r.a : r.b;
    const glm::vec2 d = laneHeading(p.edge, p.forward);
    // s counts from kSetback past the node the lane leaves, so it runs from b for a backward lane.
    // Positive lateral is to the right of travel.
    return node(from).position + d * (kSetback + p.s) + rightOf(d) * lateral;
}

void RoadGraph::finalize() {
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        auto& list = nodes_[n].edges;
        // Orders roads by rising angle, so entries k and k + 1 are neighbours round the junction.
        // Face tracing and cornerCurve depend on this.
        std::sort(list.begin(), list.end(), [&](int x, int y) {
            const glm::vec2 dx = direction(x, static_cast<int>(n)), dy = direction(y, static_cast<int>(n));
            return std::atan2(dx.y, dx.x) < std::atan2(dy.y, dy.x);
        });
    }
    // Trace faces: leave along an edge, and at each junction take the next edge round it.
    faces_.clear();
    // One flag per edge and direction: slot 0 leaves from a, slot 1 from b. Each directed side is
    // walked once, so a street can border a block on either side.
    std::vector<char> used(edges_.size() * 2, 0);
    std::vector<std::vector<int>> all;
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        for (int dir = 0; dir < 2; ++dir) {
            if (used[e * 2 + static_cast<std::size_t>(dir)]) continue;
            std::vector<int> loop;
            int cur = static_cast<int>(e);
            int from = dir == 0 ? edges_[e].a : edges_[e].b;
            for (int guard = 0; guard < 1000; ++guard) {
                const int slot = (edge(cur).a == from ? 0 : 1);
                if (used[static_cast<std::size_t>(cur) * 2 + static_cast<std::size_t>(slot)]) break;
                used[static_cast<std::size_t>(cur) * 2 + static_cast<std::size_t>(slot)] = 1;
                loop.push_back(from);
                const int to = otherEnd(cur, from);
                const auto& list = node(to).edges;
                const auto it = std::find(list.begin(), list.end(), cur);
                const std::size_t idx = static_cast<std::size_t>(it - list.begin());
                // The previous entry in angle order keeps the same block alongside. Adding the
                // size first avoids unsigned wrap: index 0 of 4 gives 3, and a dead end with one
                // road turns back along it.
                cur = list[(idx + list.size() - 1) % list.size()];
                from = to;
            }
            all.push_back(loop);
        }
    }
    auto area = [&](const std::vector<int>& loop) {
        float a = 0.0f;
        for (std::size_t i = 0; i < loop.size(); ++i) {
            const glm::vec2 p = node(loop[i]).position, q = node(loop[(i + 1) % loop.size()]).position;
            // Shoelace sum, signed by winding: (0, 0), (10, 0), (10, 10), (0, 10) gives +100, and
            // the reverse order -100.
            a += p.x * q.y - q.x * p.y;
        }
        return 0.5f * a;
    };
    // The loop of largest area is taken as the town's outer boundary, not a block, which expects
    // one connected network. With a single block both loops tie; one is dropped and the other is
    // turned to positive area below if needed.
    std::size_t outer = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (std::abs(area(all[i])) > std::abs(area(all[outer]))) outer = i;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i == outer || all[i].size() < 3) continue;
        if (area(all[i]) < 0.0f) std::reverse(all[i].begin(), all[i].end());
        faces_.push_back(all[i]);
    }
    roadOutlines_.clear();
    // Must follow the sort, since junctionOutline reads neighbouring roads. insideJunction looks
    // these up by node id.
    for (std::size_t n = 0; n < nodes_.size(); ++n) roadOutlines_.push_back(junctionOutline(static_cast<int>(n), kHalfWidth));
}

std::vector<glm::vec2> RoadGraph::cornerCurve(int n, std::size_t k, float offset, int samples) const {
    const auto& list = node(n).edges;
    const glm::vec2 c = node(n).position;
    const int e0 = list[k], e1 = list[(k + 1) % list.size()];
    const glm::vec2 d0 = direction(e0, n), d1 = direction(e1, n);
    // The side of the first road that faces the second, and the other way round.
    const glm::vec2 p0 = c + d0 * kCornerStart + rightOf(d0) * offset;
    const glm::vec2 p1 = c + d1 * kCornerStart - rightOf(d1) * offset;
    glm::vec2 ctrl = (p0 + p1) * 0.5f;
    const float cross = d0.x * d1.y - d0.y * d1.x;
    if (std::abs(cross) > 0.15f) {
        // Intersection of the two kerb lines p0 + t d0 and p1 + u d1.
        const glm::vec2 w = p1 - p0;
        // Lines from p0 (10, 4) along (1, 0) and p1 (4, 10) along (0, 1) give w = (-6, 6), t = -6
        // and a control point of (4, 4). t is negative because the directions point away from the
        // junction.
        const float t = (w.x * d1.y - w.y * d1.x) / cross;
        ctrl = p0 + d0 * t;
    }
    std::vector<glm::vec2> out;
    const bool outside = cross < -0.15f;  // the far side of a bend: keep the corner square
    for (int i = 0; i <= samples; ++i) {
        // samples must be at least 1, and an even count makes the square case hit ctrl exactly, at
        // t = 0.5.
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        if (outside)
            out.push_back(t < 0.5f ? p0 + (ctrl - p0) * (2 * t) : ctrl + (p1 - ctrl) * (2 * t - 1));
        else
            out.push_back((1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * ctrl + t * t * p1);
    }
    return out;
}

std::vector<glm::vec2> RoadGraph::junctionOutline(int n, float offset, int samplesPerCorner) const {
    std::vector<glm::vec2> out;
    const auto& list = node(n).edges;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const glm::vec2 d = direction(list[k], n);
        // Adds the left edge of each road's mouth; the curve then starts at its right edge and
        // ends at the next road's left, which the next round repeats. insidePolygon skips such
        // zero-length sides.
        out.push_back(node(n).position + d * kCornerStart - rightOf(d) * offset);
        const auto curve = cornerCurve(n, k, offset, samplesPerCorner);
        out.insert(out.end(), curve.begin(), curve.end());
    }
    return out;
}

LanePosition RoadGraph::nearestLane(glm::vec2 p, glm::vec2 heading) const {
    LanePosition best;
    float bestScore = 1e30f;
    const float hl = glm::length(heading);
    // Without a usable heading h is zero and each lane pays the same 8, so position alone decides.
    const glm::vec2 h = hl > 1e-4f ? heading / hl : glm::vec2(0.0f);
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        const RoadEdge& r = edges_[e];
        const float len = laneLength(static_cast<int>(e));
        if (len <= 0.0f) continue;
        for (bool forward : {true, false}) {
            const glm::vec2 d = laneHeading(static_cast<int>(e), forward);
            const glm::vec2 from = node(forward ? r.a : r.b).position;
            const float along = glm::dot(p - from, d) - kSetback;
            const LanePosition lp{static_cast<int>(e), forward, std::clamp(along, 0.0f, len)};
            // Facing the other way costs as much as being two carriageways off, and a lane
            // already left behind counts as farther than the one ahead.
            const float score = glm::length(lanePoint(lp) - p) + 8.0f * (1.0f - glm::dot(d, h)) +
                                std::max(0.0f, along - len);
            // Lower wins: a lane 4 m away in the right direction scores 4, one 1 m away but
            // opposite scores 17. If no edge has a usable lane, the default position is returned.
            if (score < bestScore) bestScore = score, best = lp;
        }
    }
    return best;
}

float RoadGraph::centrelineDistance(glm::vec2 p) const {
    float best = 1e30f;
    for (const RoadEdge& e : edges_) {
        const glm::vec2 a = node(e.a).position, b = node(e.b).position;
        // No point of an edge is nearer than its midpoint distance less half its length: 80 m from
        // the middle of a 100 m edge means at least 30 m.
        if (glm::length(p - (a + b) * 0.5f) - e.length * 0.5f > best) continue;  // cannot be nearer
        best = std::min(best, segmentDistance(p, a, b));
    }
    return best;
}

bool RoadGraph::insideJunction(int n, glm::vec2 p, float offset) const {
    if (glm::length(p - node(n).position) > kCornerStart + 2.0f * offset + 1.0f) return false;
    // The exact comparison works because onRoad with zero margin passes kHalfWidth unchanged. Any
    // other offset rebuilds the outline on each call.
    if (offset == kHalfWidth) return insidePolygon(roadOutlines_[static_cast<std::size_t>(n)], p);
    return insidePolygon(junctionOutline(n, offset), p);
}

bool RoadGraph::onRoad(glm::vec2 p, float margin) const {
    for (std::size_t i = 0; i < edges_.size(); ++i) {
        const RoadEdge& e = edges_[i];
        const glm::vec2 a = node(e.a).position, d = (node(e.b).position - a) / e.length;
        if (glm::length(p - (a + node(e.b).position) * 0.5f) > e.length * 0.5f + kHalfWidth + margin) continue;
        const float along = glm::dot(p - a, d);
        // Only the straight part between setbacks counts here, with a centimetre of slack at the
        // seams; the ends are left to the junction outlines below.
        if (along < kSetback - 0.01f || along > e.length - kSetback + 0.01f) continue;
        if (std::abs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) <= kHalfWidth + margin) return true;
    }
    for (std::size_t n = 0; n < nodes_.size(); ++n)
        if (insideJunction(static_cast<int>(n), p, kHalfWidth + margin)) return true;
    return false;
}

}  // namespace cb::city
