/*
 * Turns the road graph into lanes that can be followed. Each road gives two straight lanes, and
 * each junction gives a curved connector from every arriving lane to every leaving lane of another
 * road. Successors link road lane to connector to road lane, and connectors of one junction that
 * cross or merge are listed as conflicts of each other.
 */
#include "content/city/LaneGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Segments.h"

namespace cb::city {

// Two segments cross when each has the other's ends on opposite sides. For (0,0)-(2,0) and
// (1,-1)-(1,1) the turns are -2 and 2, then 2 and -2, so they cross. Segments on one line give
// zeros throughout and do not count.
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = turnCross(b - a, c - a), d2 = turnCross(b - a, d - a);
    const float d3 = turnCross(d - c, a - c), d4 = turnCross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

namespace {
bool polylinesCross(const std::vector<glm::vec2>& a, const std::vector<glm::vec2>& b) {
    for (std::size_t i = 1; i < a.size(); ++i)
        for (std::size_t j = 1; j < b.size(); ++j)
            if (segmentsCross(a[i - 1], a[i], b[j - 1], b[j])) return true;
    return false;
}
}  // namespace

LaneGraph::LaneGraph(const RoadGraph& roads) {
    const auto& edges = roads.edges();
    for (std::size_t e = 0; e < edges.size(); ++e) {
        // Forward goes first so that the indices match roadLane: 2e, then 2e + 1.
        for (bool fwd : {true, false}) {
            Lane l;
            l.edge = static_cast<int>(e);
            l.forward = fwd;
            l.turn = LaneTurn::Straight;
            const float len = roads.laneLength(l.edge);
            l.points = {roads.lanePoint({l.edge, fwd, 0.0f}), roads.lanePoint({l.edge, fwd, len})};
            l.length = len;
            l.speedLimit = 13.9f;
            lanes_.push_back(l);
        }
    }
    // Counted before the connectors are appended, so it also marks where they begin.
    roadLanes_ = static_cast<int>(lanes_.size());

    for (std::size_t n = 0; n < roads.nodes().size(); ++n) {
        const int node = static_cast<int>(n);
        std::vector<int> here;
        for (int in : roads.node(node).edges) {
            // The lane arriving at this junction along `in`.
            const bool inForward = roads.edge(in).b == node;
            const int inLane = roadLane(in, inForward);
            for (int out : roads.node(node).edges) {
                if (out == in) continue;
                const bool outForward = roads.edge(out).a == node;
                const int outLane = roadLane(out, outForward);
                const glm::vec2 p0 = lanes_[static_cast<std::size_t>(inLane)].points.back();
                const glm::vec2 p1 = lanes_[static_cast<std::size_t>(outLane)].points.front();
                const glm::vec2 h0 = roads.laneHeading(in, inForward), h1 = roads.laneHeading(out, outForward);
                Lane c;
                c.junction = node;
                c.fromLane = inLane;
                c.toLane = outLane;
                const float cross = turnCross(h0, h1);
                // For unit headings the cross product is the sine of the turn, so up to about 20
                // degrees either way counts as straight. The dot product keeps a near reversal,
                // whose sine is small too, out of that case.
                c.turn = std::abs(cross) < 0.35f && glm::dot(h0, h1) > 0 ? LaneTurn::Straight
                         : cross > 0                                     ? LaneTurn::Right
                                                                         : LaneTurn::Left;
                // Cubic curve tangent to both lanes; handle length close to a circular arc.
                const float k = 0.39f * glm::length(p1 - p0);
                // The second handle reaches back against the leaving heading. For a quarter turn
                // of radius 10 the chord is 14.1 and each handle about 5.5.
                const glm::vec2 c1 = p0 + h0 * k, c2 = p1 - h1 * k;
                const int samples = c.turn == LaneTurn::Straight ? 4 : 10;
                for (int i = 0; i <= samples; ++i) {
                    const float t = static_cast<float>(i) / static_cast<float>(samples), u = 1 - t;
                    c.points.push_back(u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p1);
                }
                c.length = polylineLength(c.points);
                // Radius of the turn from the heading change over its length.
                const float angle = std::acos(std::clamp(glm::dot(h0, h1), -1.0f, 1.0f));
                // An almost straight connector gets a huge radius instead of a division by nearly
                // zero.
                const float radius = angle > 0.05f ? c.length / angle : 1e4f;
                // Keeps sideways acceleration near 2.2 m/s²: radius 10 allows about 4.7 m/s, while
                // radius 5 would give 3.3 and is raised to 4.5.
                c.speedLimit = std::clamp(std::sqrt(2.2f * radius), 4.5f, 13.9f);
                c.successors = {outLane};
                lanes_.push_back(c);
                const int id = static_cast<int>(lanes_.size()) - 1;
                // The arriving lane is looked up by index again because the append may have moved
                // the whole vector.
                lanes_[static_cast<std::size_t>(inLane)].successors.push_back(id);
                here.push_back(id);
            }
        }
        for (std::size_t i = 0; i < here.size(); ++i) {
            for (std::size_t j = i + 1; j < here.size(); ++j) {
                Lane& a = lanes_[static_cast<std::size_t>(here[i])];
                Lane& b = lanes_[static_cast<std::size_t>(here[j])];
                if (a.fromLane == b.fromLane) continue;  // same queue: they go one after the other anyway
                // Merging is tested separately, since paths ending at the same point need not
                // cross.
                if (a.toLane == b.toLane || polylinesCross(a.points, b.points)) {
                    a.conflicts.push_back(here[j]);
                    b.conflicts.push_back(here[i]);
                }
            }
        }
    }
}

}  // namespace cb::city
