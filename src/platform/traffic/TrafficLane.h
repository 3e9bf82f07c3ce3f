#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace cb {

/// One lane a car follows: a centre line in travel order on the ground plane (x, z).
/// Connector lanes cross a junction (`junction` >= 0); the others run along a road.
struct TrafficLane {
    std::vector<glm::vec2> points;
    std::vector<float> along;  // distance from the first point to each point
    float length = 0.0f;
    float speedLimit = 13.9f;  // m/s
    int junction = -1;
    std::vector<int> successors;
    std::vector<int>
        conflicts;  // connectors of the same junction that cross or merge with this one
    bool isConnector() const { return junction >= 0; }
};

}  // namespace cb
