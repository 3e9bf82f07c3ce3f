#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/drive/SteeringFeel.h"

namespace cb {

/// The city's lanes (roads and the connectors through junctions) on a grid, for finding the
/// lane a vehicle is in: the nearest centre line within `maxOffset` metres that runs within
/// `maxAngle` degrees of the vehicle's heading; and the turns it can take at a junction.
class LaneGuide {
public:
    static constexpr float kMaxOffset = 3.2f;  // metres: the lane is 4 m wide, a bus 2.55 m
    static constexpr float kMaxAngle = 25.0f;
    /// A bus already in a corner may have turned further from the connector's line.
    static constexpr float kMaxCornerAngle = 40.0f;
    /// Metres of the street turned into that a turn's way runs on for.
    static constexpr float kExit = 20.0f;

    struct Lane {
        std::vector<glm::vec2> points;  // centre line in travel order, ground plane (x, z)
        std::vector<int> next;          // lanes that may follow
        int turn = 0;                   // connectors through a junction: 1 right, -1 left, 0 on
        bool connector = false;
    };

    explicit LaneGuide(std::vector<Lane> lanes);
    /// The one built from the game's city, made on first use.
    static const LaneGuide& city();

    std::optional<LanePoint> find(glm::vec2 point, glm::vec2 heading) const;
    /// The way round the turn to `side` (1 right, -1 left) at the end of the lane a vehicle is
    /// on, when that end is within SteeringFeel::kTurnReach; or from where it is on that
    /// turn's connector, when it is already in the corner.
    std::optional<TurnPath> turn(glm::vec2 point, glm::vec2 heading, int side) const;
    /// find() and turn() as the vehicle controller takes them.
    LaneFinder finder() const;
    TurnFinder turnFinder() const;

private:
    struct Segment {
        glm::vec2 a, b, direction;
        int lane;
        float s;  // along its lane, at a
    };
    struct Hit {
        const Segment* segment = nullptr;
        glm::vec2 at{0.0f};
        float s = 0;  // along the lane
    };
    template <class Accept>
    Hit nearest(glm::vec2 point, glm::vec2 heading, Accept accept) const;
    const Lane& lane(int i) const { return lanes_[static_cast<std::size_t>(i)]; }
    float laneLength(int i) const;

    static constexpr float kCell = 16.0f;
    std::vector<Lane> lanes_;
    std::vector<Segment> segments_;
    glm::vec2 origin_{0.0f};
    int width_ = 0, height_ = 0;
    std::vector<std::vector<int>> cells_;
};

}  // namespace cb
