#pragma once
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Steps.h"
#include "platform/drive/VehicleController.h"

namespace cb {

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
    float cruise = 13.9f;        // m/s at most, and when the path gives no speed
    float stopGap = 3.0f;        // metres from the front bumper to a car ahead at a standstill
    float corridor = 2.0f;       // half-width of the path that must be clear of walkers, metres
    void setPath(std::vector<Point> path);
    /// Plans with `planner` (or a straight line) to `to`, and engages.
    void driveTo(glm::vec3 to);
    const std::vector<Point>& path() const { return path_; }
    bool arrived() const { return arrived_; }
    /// Backing off after being wedged.
    bool reversing() const { return reversing_; }
    float remaining() const;

    /// Where the time of the current path went: seconds spent held below the path's own
    /// speed by each cause, for reports.
    struct Holds {
        float walkers = 0, cars = 0, reversing = 0, total = 0;
    };
    const Holds& holds() const { return holds_; }

    void update() override;
    void onDisable() override;

    /// The speed limit that keeps `gap` metres to an obstacle `distance` ahead at `decel`.
    static float speedForObstacle(float distance, float gap, float decel);

private:
    static constexpr float kObstacleLook = 65.0f;  // metres of path watched: room to stop from cruise
    static constexpr float kCarMargin = 0.7f;      // beyond the bus's half width, to a car's side
    static constexpr float kCarMarginStill = 0.3f; // the same to a car at a standstill
    static constexpr float kNoseRoom = 1.5f;       // metres before the bumper that must stay clear
    static constexpr float kWalkerGap = 2.5f;      // metres from the front bumper to a walker on the road
    static constexpr float kCreep = 1.0f;          // m/s while edging towards walkers
    static constexpr float kStandstill = 0.3f;     // m/s: slower than this, the bus stands
    static constexpr float kMeansToGo = 1.0f;      // m/s asked for: the bus means to move
    static constexpr float kStuckTime = 2.5f;      // seconds at a standstill that the bus meant to move
    static constexpr float kReverseTime = 2.0f;    // seconds backing off then
    static constexpr float kBackOffTime = 3.5f;    // seconds backing away from a car in the way
    static constexpr float kYieldTime = 3.0f;      // seconds a car let go first is given
    static constexpr float kDeadlockTime = 4.0f;   // seconds facing a car at a standstill before backing off
    // Brake pedal while backing: a gentle 0.7 m/s2 to get off a kerb, 1.2 m/s2 away from a car.
    static constexpr float kEasyReverse = 0.14f;
    static constexpr float kFirmReverse = 0.23f;

    /// What a frame of following the path saw, for the manoeuvres.
    struct Frame {
        float dt = 0, speed = 0, want = 0, steer = 0;
        bool carAtTheNose = false;   // a car right at the bumper
        bool carAcrossTheWay = false;  // standing across the path just ahead, waiting
    };
    using Override = std::optional<VehicleController::Controls>;
    /// Watches for the bus wedged or deadlocked, then backs off (and after a deadlock holds
    /// to let the car go first): a step a frame, each giving the controls that override the
    /// path's, or none.
    Steps<Override> manoeuvres();
    void release();
    std::vector<Point> path_;
    std::vector<float> along_;  // distance from the start at each point
    std::size_t progress_ = 0;
    bool arrived_ = false;
    Frame frame_;
    Steps<Override> manoeuvres_;
    bool reversing_ = false;
    Holds holds_;
    struct Segment {
        glm::vec2 a, ab, mid;
        float len2, len;
    };
    std::vector<Segment> segments_;  // kept from frame to frame: no allocation a frame
};

}  // namespace cb
