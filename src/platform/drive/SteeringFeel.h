#pragma once
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "platform/drive/BusTuning.h"

namespace cb {

/// The centre line of a lane near a point, where a vehicle heading a given way would drive.
struct LanePoint {
    glm::vec2 centre;     // nearest point of the centre line, ground plane (x, z)
    glm::vec2 direction;  // unit travel direction there
};
/// Finds the lane a vehicle at `point`, heading `heading`, is driving in; none when it is not
/// on one (off the road, across it, or facing another way).
using LaneFinder = std::function<std::optional<LanePoint>(glm::vec2 point, glm::vec2 heading)>;

/// Turns what a keyboard or the on-screen arrows ask for into a steer that suits a bus, and
/// keeps a bus that nobody steers in its lane.
///
/// A key turns the wheel gradually, and less far the faster the bus goes (a full press asks
/// for about the same sideways pull at any speed); released, the wheel comes back to the
/// centre quickly. Analogue steering (a stick, the on-screen wheel) is not shaped here.
class SteeringFeel {
public:
    /// Seconds a held key takes to turn the wheel as far as it goes, at a standstill and at
    /// city speed; and to let it back to the centre.
    static constexpr float kRampSlow = 0.5f, kRampFast = 0.85f, kReturn = 0.25f;
    /// The sideways pull (m/s2) a full key press asks for once the bus is fast enough for the
    /// wheel's lock to give more.
    static constexpr float kKeyPull = 4.0f;
    /// At most this share of the lock is used to keep the lane.
    static constexpr float kMaxLaneSteer = 0.4f;

    /// The steer (-1..1) for a digital request (-1 left, 0, 1 right) held for `dt` seconds at
    /// `speed` m/s.
    float digital(float request, float speed, float dt, const BusTuning& tuning);
    /// The steer that brings the bus back along its lane, eased in and out, or 0 without a
    /// lane; `active` false lets it fade at once (someone else steers).
    float laneKeeping(const LaneFinder& lanes, bool active, glm::vec2 position, glm::vec2 heading, float speed, float dt,
                      const BusTuning& tuning);
    /// The share of the wheel's lock that a full key press uses at `speed` m/s.
    static float keyShare(float speed, const BusTuning& tuning);
    void reset() { value_ = assist_ = 0; }

private:
    float value_ = 0;
    float assist_ = 0;
};

}  // namespace cb
