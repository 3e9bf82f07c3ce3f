#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "content/city/LaneGraph.h"
#include "content/city/RoadGraph.h"

namespace cb::city {

struct RoutePoint {
    glm::vec3 position{0.0f};  // on the ground, y = 0
    float targetSpeed = 0.0f;  // m/s, lowered before turns and toward the end
};

/// A drivable path along the right-hand lanes, sampled every couple of metres.
struct Route {
    std::vector<RoutePoint> points;
    std::vector<int> lanes;  // the lanes it follows, in order
    float length = 0.0f;
    bool empty() const { return points.empty(); }
};

/// Plans routes between lane positions with A* over the lane graph. Routes never turn back
/// on the road they arrive by.
class RoutePlanner {
public:
    static constexpr float kSpacing = 2.0f;
    static constexpr float kCruise = 13.9f;  // 50 km/h

    RoutePlanner(const RoadGraph& roads, const LaneGraph& lanes);

    /// Empty when there is no way (cannot happen on a connected city).
    Route plan(const LanePosition& from, const LanePosition& to) const;
    /// Length plan() would return, from a table built once (cheap enough for searching).
    float distance(const LanePosition& from, const LanePosition& to) const;

private:
    std::vector<int> search(int startLane, float startS, int goalLane, float goalS) const;
    void buildTable();

    const RoadGraph* roads_;
    const LaneGraph* lanes_;
    int count_ = 0;
    std::vector<float> table_;  // end of road lane i to start of road lane j
};

}  // namespace cb::city
