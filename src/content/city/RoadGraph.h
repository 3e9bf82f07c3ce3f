#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace cb::city {

/// A place on a road: the straight lane of `edge` in one travel direction, `s` metres from
/// where that lane leaves its junction. Ground positions are 2D (x, z).
struct LanePosition {
    int edge = -1;
    bool forward = true;  // travelling from the edge's node a to node b
    float s = 0.0f;
};

struct RoadNode {
    glm::vec2 position{0.0f};
    std::vector<int> edges;  // sorted by angle of leaving direction, atan2(z, x) ascending
};

struct RoadEdge {
    int a = -1, b = -1;
    int street = -1;  // index into the street names
    bool bridge = false;
    bool waterfront = false;
    float length = 0.0f;
};

/// Two-way roads (one lane each way) between junctions. Every junction keeps the roads a
/// fixed distance back so a 12 m bus can turn on generous curves.
class RoadGraph {
public:
    static constexpr float kHalfWidth = 4.0f;      // kerb to centre line
    static constexpr float kLaneOffset = 2.0f;     // lane centre to centre line
    static constexpr float kPavementWidth = 4.0f;  // kerb to back of pavement
    static constexpr float kSetback = 16.0f;       // junction centre to where the straight lanes start
    // Junction centre to where the kerbs start to curve: further out than the lanes, so the
    // inside of a turn has room for the rear wheels of a long bus cutting the corner.
    static constexpr float kCornerStart = 22.0f;
    static constexpr float kKerbHeight = 0.15f;

    int addNode(glm::vec2 position);
    int addEdge(int a, int b, int street, bool bridge = false, bool waterfront = false);
    /// Sorts the edges round each junction and traces the blocks. Call once after adding.
    void finalize();

    const std::vector<RoadNode>& nodes() const { return nodes_; }
    const std::vector<RoadEdge>& edges() const { return edges_; }
    const RoadNode& node(int i) const { return nodes_.at(static_cast<std::size_t>(i)); }
    const RoadEdge& edge(int i) const { return edges_.at(static_cast<std::size_t>(i)); }
    int otherEnd(int edge, int node) const;
    /// Unit direction of `edge` leaving `node`.
    glm::vec2 direction(int edge, int node) const;

    float laneLength(int edge) const { return this->edge(edge).length - 2.0f * kSetback; }
    glm::vec2 laneHeading(int edge, bool forward) const;
    /// Point `s` along the lane, moved `lateral` metres to the right of the centre line
    /// (kLaneOffset gives the lane centre, kHalfWidth the kerb).
    glm::vec2 lanePoint(const LanePosition& p, float lateral = kLaneOffset) const;

    /// Outline of the junction area at `node`, `offset` metres out from the road centre lines
    /// (kHalfWidth: the road surface; kHalfWidth + kPavementWidth: the back of the pavement).
    /// Star-shaped around the node.
    std::vector<glm::vec2> junctionOutline(int node, float offset, int samplesPerCorner = 6) const;
    /// The corner between the k-th and the next edge round `node`, at `offset` from the centre
    /// lines, from the first road to the second.
    std::vector<glm::vec2> cornerCurve(int node, std::size_t k, float offset, int samples) const;

    /// The lane position a vehicle at `p` heading along `heading` is best placed on: the
    /// nearest straight lane, with lanes against the heading counted as farther (a vehicle in
    /// a junction gets the lane it is about to enter). Invalid (edge -1) without roads.
    LanePosition nearestLane(glm::vec2 p, glm::vec2 heading) const;
    /// Distance to the nearest road centre line (whole node-to-node segments).
    float centrelineDistance(glm::vec2 p) const;
    /// On the driveable surface (roads and junctions), widened by `margin`.
    bool onRoad(glm::vec2 p, float margin = 0.0f) const;
    /// On a road or its pavements.
    bool onStreet(glm::vec2 p) const { return onRoad(p, kPavementWidth); }

    /// Closed loops of node indices round each area enclosed by roads, counter-clockwise in
    /// (x, z), the unbounded outside left out.
    const std::vector<std::vector<int>>& faces() const { return faces_; }

private:
    bool insideJunction(int node, glm::vec2 p, float offset) const;

    std::vector<RoadNode> nodes_;
    std::vector<RoadEdge> edges_;
    std::vector<std::vector<int>> faces_;
    std::vector<std::vector<glm::vec2>> roadOutlines_;
};

/// Right-hand side of a travel direction in (x, z), y up.
inline glm::vec2 rightOf(glm::vec2 d) { return {-d.y, d.x}; }
/// Heading in degrees measured from +z toward +x, the sense of a yaw about +y.
float headingYaw(glm::vec2 d);
/// Point-in-polygon (even-odd) for a closed 2D polygon.
bool insidePolygon(const std::vector<glm::vec2>& poly, glm::vec2 p);
/// Distance from p to the segment ab.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);

}  // namespace cb::city
