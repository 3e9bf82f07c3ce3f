#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "content/city/RoadGraph.h"

namespace cb::city {

enum class LaneTurn : unsigned char { None, Straight, Left, Right };

/// One lane a car can follow: either the straight lane of a road in one direction, or a
/// connector through a junction from one such lane to another.
struct Lane {
    int edge = -1;  // road lanes: the road; connectors: -1
    bool forward = true;
    int junction = -1;  // connectors: the junction they cross
    int fromLane = -1, toLane = -1;  // connectors: the road lanes they join
    LaneTurn turn = LaneTurn::None;
    std::vector<glm::vec2> points;  // centre line in travel order, (x, z)
    float length = 0.0f;
    float speedLimit = 0.0f;        // m/s
    std::vector<int> successors;    // lanes that may follow this one
    std::vector<int> conflicts;     // connectors of the same junction whose paths cross or merge
};

/// The lanes of the road graph for traffic and route planning. Road lanes come first:
/// the lane of edge e travelling forward is 2e, backward 2e + 1. No U-turns.
class LaneGraph {
public:
    explicit LaneGraph(const RoadGraph& roads);

    const std::vector<Lane>& lanes() const { return lanes_; }
    const Lane& lane(int i) const { return lanes_.at(static_cast<std::size_t>(i)); }
    static int roadLane(int edge, bool forward) { return edge * 2 + (forward ? 0 : 1); }
    int roadLaneCount() const { return roadLanes_; }

private:
    std::vector<Lane> lanes_;
    int roadLanes_ = 0;
};

/// Signed turn of heading a into heading b: positive is a right turn (drive on the right).
inline float turnCross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
bool segmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);

}  // namespace cb::city
