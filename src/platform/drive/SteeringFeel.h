#pragma once
#include <functional>
#include <optional>
#include <vector>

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

/// The way a bus takes through a turn at a junction: from where it is, round the corner on
/// the turn's lane and a little way along the street it turns into.
struct TurnPath {
    std::vector<glm::vec2> points;  // ground plane (x, z), in travel order
    float radius = 0;               // of the corner, metres
    float cornerStart = 0;          // metres along `points` where the corner leaves the lane it came from
    float cornerEnd = 0;            // metres along `points` where the corner gives onto the street
};
/// Finds the turn a vehicle at `point`, heading `heading`, can take at the junction just
/// ahead of it or the one it is in: `side` 1 to the right, -1 to the left. None when there is
/// no such turn there.
using TurnFinder = std::function<std::optional<TurnPath>(glm::vec2 point, glm::vec2 heading, int side)>;

/// Turns what a keyboard or the on-screen arrows ask for into a steer that suits a bus, and
/// keeps a bus that nobody steers in its lane.
///
/// A key held into a turn at a junction takes the bus round the corner on the turn's own
/// lane: the wheel turns a little at once, easing the bus over to the turn's side of its
/// lane, turns further once the bus is far enough into the junction for its rear wheels to
/// clear the kerb, as far as the corner needs, and straightens out along the new street.
/// Full lock from where the corner seems to start cuts across the pavement, and held at
/// speed it runs wide; a bus that leaves the turn's lane, or a released key, ends it.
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
    /// While `request` (as for digital) is held into a turn that `turns` finds, the steer that
    /// takes the bus round it; none when the key steers as it is. Call after digital().
    /// `carryOn`: nobody else steers, so a turn the bus is well into goes on round once the
    /// key is let go (the lane it came from runs into the corner's kerb).
    std::optional<float> turning(const TurnFinder& turns, float request, glm::vec2 position, glm::vec2 heading,
                                 float speed, float dt, const BusTuning& tuning, bool carryOn = false);
    /// The speed (m/s) that the turn being taken allows; 0 outside one.
    float turnSpeed() const { return turnSpeed_; }
    void reset() {
        value_ = previous_ = assist_ = turnSpeed_ = 0;
        turn_.reset();
        side_ = 0;
    }

    /// The sideways pull (m/s2) a turn is taken at, which sets its speed.
    static constexpr float kTurnPull = 3.0f;
    /// How far (metres, from the bus's middle) before the end of its lane a turn is taken up.
    static constexpr float kTurnReach = 16.0f;
    /// Degrees turned from the approach after which a let-go key no longer ends the turn.
    static constexpr float kCommitAngle = 20.0f;
    /// Metres to the turn's side of its lane that a turn eases the bus over by the corner (the
    /// kerbs there have curved away already), so that the wheel answers the key at once; and
    /// over how many metres of the new street it comes back to the lane's centre.
    static constexpr float kLeadIn = 1.0f, kLeadOut = 8.0f;
    /// Metres of run-in to the corner from which a turn moves the bus over by all of kLeadIn.
    static constexpr float kLeadRun = 10.0f;

private:
    /// Where the bus is aimed, off the turn's way at `s` metres along it, for a turn to the
    /// right (to the left it is the opposite).
    glm::vec2 leadAt(float s) const;

    float value_ = 0;
    float previous_ = 0;   // the steer before the last digital(), which a turn moves on from
    float leadFrom_ = -1;  // metres along the turn's way where it was taken up
    float assist_ = 0;
    std::optional<TurnPath> turn_;
    int side_ = 0;      // the key the turn was taken up for; 0 none
    bool done_ = false;  // the turn ended with the key still held: the key steers until let go
    float turnSpeed_ = 0;
};

}  // namespace cb
