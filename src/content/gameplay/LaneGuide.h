#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/drive/SteeringFeel.h"

namespace cb {

/// The city's lanes (roads and the connectors through junctions) on a grid, for finding the
/// lane a vehicle is in: the nearest centre line within `maxOffset` metres that runs within
/// `maxAngle` degrees of the vehicle's heading.
class LaneGuide {
public:
    static constexpr float kMaxOffset = 3.2f;  // metres: the lane is 4 m wide, a bus 2.55 m
    static constexpr float kMaxAngle = 25.0f;

    /// Centre lines in travel order, ground plane (x, z).
    explicit LaneGuide(const std::vector<std::vector<glm::vec2>>& lanes);
    /// The one built from the game's city, made on first use.
    static const LaneGuide& city();

    std::optional<LanePoint> find(glm::vec2 point, glm::vec2 heading) const;
    /// find() as the vehicle controller takes it.
    LaneFinder finder() const;

private:
    struct Segment {
        glm::vec2 a, b, direction;
    };
    static constexpr float kCell = 16.0f;
    std::vector<Segment> segments_;
    glm::vec2 origin_{0.0f};
    int width_ = 0, height_ = 0;
    std::vector<std::vector<int>> cells_;
};

}  // namespace cb
