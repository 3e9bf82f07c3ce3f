#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/traffic/TrafficLane.h"

namespace cb {

/// The lanes traffic drives, with the geometry queries the planner needs.
class LaneNetwork {
public:
    int addLane(std::vector<glm::vec2> points, float speedLimit, int junction = -1);
    void connect(int from, int to);
    /// Marks two connectors as crossing each other (both ways).
    void addConflict(int a, int b);

    /// Copies any lane list whose items have points, speedLimit, junction, successors and
    /// conflicts (the city's lane graph has them), so this package needs none of its headers.
    template <class Lanes>
    static LaneNetwork fromLanes(const Lanes& lanes) {
        LaneNetwork n;
        for (const auto& l : lanes)
            n.addLane(std::vector<glm::vec2>(l.points.begin(), l.points.end()), l.speedLimit,
                      l.junction);
        int i = 0;
        for (const auto& l : lanes) {
            for (int s : l.successors) n.connect(i, s);
            for (int c : l.conflicts) n.lanes_[static_cast<std::size_t>(i)].conflicts.push_back(c);
            ++i;
        }
        return n;
    }

    /// Also marks as conflicting the connectors of a junction that pass closer than
    /// `clearance` to each other (two cars on them would touch) without crossing.
    void addNearConflicts(float clearance);

    const std::vector<TrafficLane>& lanes() const { return lanes_; }
    const TrafficLane& lane(int i) const { return lanes_[static_cast<std::size_t>(i)]; }
    int laneCount() const { return static_cast<int>(lanes_.size()); }

    /// The centre-line point `s` metres along the lane (clamped to its ends).
    glm::vec2 pointAt(int lane, float s) const;
    /// Unit travel direction at `s`.
    glm::vec2 directionAt(int lane, float s) const;
    /// Distance along the lane of the centre-line point nearest to `p`.
    float project(int lane, glm::vec2 p) const;
    /// Total length of the road lanes (connectors left out), in metres.
    float roadLength() const;

private:
    std::size_t segmentAt(const TrafficLane& l, float s) const;
    std::vector<TrafficLane> lanes_;
};

}  // namespace cb
