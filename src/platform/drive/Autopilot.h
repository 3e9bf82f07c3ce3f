#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

class VehicleController;

/// Drives its vehicle along a path with the player's own controls (accelerator, brake,
/// steering): follows the path by pure pursuit, keeps to the path's target speeds, brakes
/// for traffic and pedestrians ahead and stops at the path's end.
class Autopilot : public Component {
    CB_CLASS(Autopilot, Component)
public:
    struct Point {
        glm::vec3 position;
        float targetSpeed;  // m/s
    };
    /// Plans a path from a pose to a place; the city supplies it (a straight line without).
    using Planner = std::function<std::vector<Point>(glm::vec3 from, glm::vec3 heading, glm::vec3 to)>;
    static Planner planner;
    static void resetStatics() { planner = nullptr; }

    bool active = false;
    float cruise = 12.0f;        // m/s when the path gives no speed
    float stopGap = 7.0f;        // metres kept to an obstacle ahead
    float corridor = 2.0f;       // half-width of the path that must be clear of walkers, metres
    void setPath(std::vector<Point> path);
    /// Plans with `planner` (or a straight line) to `to`, and engages.
    void driveTo(glm::vec3 to);
    const std::vector<Point>& path() const { return path_; }
    bool arrived() const { return arrived_; }
    float remaining() const;

    void update() override;
    void onDisable() override;

    /// The speed limit that keeps `gap` metres to an obstacle `distance` ahead at `decel`.
    static float speedForObstacle(float distance, float gap, float decel);

private:
    static constexpr float kObstacleLook = 65.0f;  // metres of path watched: room to stop from cruise
    static constexpr float kCarHalfWidth = 0.8f;   // widens the corridor for cars
    static constexpr float kWalkerGap = 8.5f;      // metres from the bus centre to a walker on the road
    static constexpr float kCreep = 1.0f;          // m/s while edging towards walkers
    static constexpr float kStuckTime = 2.5f;      // seconds at a standstill that the bus meant to move
    static constexpr float kReverseTime = 2.0f;    // seconds backing off then
    void release();
    std::vector<Point> path_;
    std::vector<float> along_;  // distance from the start at each point
    std::size_t progress_ = 0;
    bool arrived_ = false;
    float stuckFor_ = 0, reverseFor_ = 0, reverseSteer_ = 0;
};

}  // namespace cb
