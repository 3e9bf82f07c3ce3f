#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/traffic/LaneNetwork.h"

namespace cb {

/// What the planner knows of one car between steps.
struct CarState {
    int id = -1;
    int lane = -1;
    float s = 0.0f;  // metres along `lane`
    float speed = 0.0f;
    glm::vec2 position{0.0f};
    glm::vec2 heading{0.0f, 1.0f};
    std::vector<int> route;  // lanes chosen to follow `lane`, nearest first
    bool frozen = false;     // held by the game (kinematic): it neither moves nor plans
    float stillTime = 0.0f;  // seconds spent at a standstill
    double requestTime = -1; // when it asked to enter the junction ahead; -1 when not asking
    int holding = -1;        // the connector it may drive through
};

/// Something a car must not drive into: a capsule on the ground (segment a-b widened by
/// `radius`), moving at `velocity`. `car` names the traffic car it is, if any.
struct Obstacle {
    glm::vec2 a{0.0f}, b{0.0f};
    float radius = 1.0f;
    glm::vec2 velocity{0.0f};
    int car = -1;
};

/// The planner's answer for one car this step.
struct CarCommand {
    float speed = 0.0f;            // m/s to hold over the step
    glm::vec2 direction{0.0f, 1.0f};  // unit, toward the point ahead on its lane
    float gap = 1e9f;              // free road ahead, metres (stop line or obstacle)
    bool waiting = false;          // held at a junction's stop line
};

struct TrafficParams {
    float carLength = 4.4f;
    float carHalfWidth = 1.0f;
    float maxAcceleration = 2.0f;   // m/s2
    float comfortBraking = 3.0f;    // m/s2
    float maxBraking = 9.0f;
    float minGap = 2.5f;            // bumper to bumper at a standstill
    float timeHeadway = 1.2f;       // seconds
    float probeDistance = 40.0f;    // how far ahead a car looks
    float sampleSpacing = 1.5f;
    float stopLineBack = 1.0f;      // where a waiting car's nose stops before the junction
    float deadlockTime = 6.0f;      // a stuck junction lets its longest waiter go after this
    float stillSpeed = 0.3f;
};

/// Traffic decisions without the engine: from the lanes, the cars' states and the obstacles
/// it gives every car a speed and a direction, keeps lane bookkeeping (which lane, how far
/// along, the lanes chosen next) and lets cars through junctions one conflict at a time,
/// first come first served.
class TrafficPlanner {
public:
    TrafficPlanner(const LaneNetwork& lanes, std::uint32_t seed, TrafficParams params = {});

    const LaneNetwork& lanes() const { return lanes_; }
    const TrafficParams& params() const { return params_; }

    /// Puts a car at `s` on `lane` (forgetting its junction claim) and chooses its next lanes.
    void place(CarState& car, int lane, float s);
    /// Updates lane and distance from where the car's body now is.
    void track(CarState& car, glm::vec2 position);
    /// Drops a car's junction claim (it left, or is being removed).
    void release(CarState& car);
    /// One step: commands in the order of `cars`; also updates requests, claims and still time.
    std::vector<CarCommand> plan(std::vector<CarState>& cars, const std::vector<Obstacle>& obstacles, float dt,
                                 double now);

    struct Spot {
        int lane = -1;
        float s = 0.0f;
        glm::vec2 position{0.0f};
    };
    /// A free place on a road lane between `minDistance` and `maxDistance` from `centre`, outside
    /// the `avoidRadius` circle round `avoid`, at least `spacing` from every point in `taken`.
    std::optional<Spot> findSpot(glm::vec2 centre, float minDistance, float maxDistance, glm::vec2 avoid,
                                 float avoidRadius, const std::vector<glm::vec2>& taken, float spacing);

    /// Cars holding each lane (connectors only ever hold any).
    const std::vector<int>& holders(int lane) const { return holders_[static_cast<std::size_t>(lane)]; }

private:
    struct Sample {
        glm::vec2 p;
        float along;
    };
    void extendRoute(CarState& car, float ahead);
    int pickSuccessor(int lane);
    void samplePath(const CarState& car, std::vector<Sample>& out) const;
    /// The next connector on the car's way and the distance to its entry; -1 when none near.
    int connectorAhead(const CarState& car, float& distance) const;
    void grantJunctions(std::vector<CarState>& cars, double now);
    float desiredSpeed(const CarState& car) const;

    const LaneNetwork& lanes_;
    TrafficParams params_;
    std::mt19937 rng_;
    std::vector<std::vector<int>> holders_;
    std::vector<int> roadLanes_;
    std::vector<Sample> samples_;
};

}  // namespace cb
