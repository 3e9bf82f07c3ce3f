#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "platform/traffic/CarCommand.h"
#include "platform/traffic/CarState.h"
#include "platform/traffic/LaneNetwork.h"
#include "platform/traffic/Obstacle.h"
#include "platform/traffic/TrafficParams.h"

namespace cb {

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
    std::vector<CarCommand> plan(std::vector<CarState>& cars,
                                 const std::vector<Obstacle>& obstacles, float dt, double now);

    struct Spot {
        int lane = -1;
        float s = 0.0f;
        glm::vec2 position{0.0f};
    };
    /// A free place on a road lane between `minDistance` and `maxDistance` from `centre`, outside
    /// the `avoidRadius` circle round `avoid`, at least `spacing` from every point in `taken`.
    std::optional<Spot> findSpot(glm::vec2 centre, float minDistance, float maxDistance,
                                 glm::vec2 avoid, float avoidRadius,
                                 const std::vector<glm::vec2>& taken, float spacing);

    /// Where the player's vehicle is and will be in the next moments (a capsule), or none.
    /// No car is let into a junction across it: the player takes no turns and cannot be
    /// told to wait.
    void setPlayerSweep(std::optional<Obstacle> sweep) { playerSweep_ = sweep; }

    /// Cars holding each lane (connectors only ever hold any).
    const std::vector<int>& holders(int lane) const {
        return holders_[static_cast<std::size_t>(lane)];
    }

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
    bool crossesPlayer(int connector) const;

    const LaneNetwork& lanes_;
    TrafficParams params_;
    std::mt19937 rng_;
    std::vector<std::vector<int>> holders_;
    std::vector<int> roadLanes_;
    std::vector<Sample> samples_;
    struct Hit {
        float gap;
        float speed;
        int car;
    };
    std::vector<std::vector<Hit>> hits_;
    std::vector<float> pathEnd_;
    std::vector<glm::vec2> aim_;
    std::vector<int> indexOf_;
    std::optional<Obstacle> playerSweep_;
};

}  // namespace cb
