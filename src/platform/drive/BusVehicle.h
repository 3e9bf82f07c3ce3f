#pragma once
#include <cstdint>
#include <memory>

#include "platform/drive/BusTuning.h"
#include "platform/drive/VehicleInput.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/Pose.h"

namespace cb {

class PhysicsWorld;

/// The bus's vehicle dynamics on Bullet's raycast vehicle: a chassis body in the physics
/// world, four wheels, an automatic gearbox and the controls applied every physics step.
///
/// The chassis is an ordinary body of the world (body()), so the engine can make it
/// kinematic, constrain it, change its drag or attach volumes to it; while it is kinematic
/// or disabled the wheels do nothing.
///
/// Controls: the throttle drives forward (and brakes while rolling back); the brake brakes
/// while rolling forward, and pressed afresh at a standstill, or kept down for half a second
/// once the bus has stopped, it reverses for as long as it is held. At a standstill with no
/// drive, or with the hand brake, the bus is held still: no creep on slopes.
///
/// Destroy the vehicle before its world; it removes its chassis body with it.
class BusVehicle {
public:
    BusVehicle(PhysicsWorld& world, const BusTuning& tuning, const Pose& groundPose, std::uint64_t userId = 0);
    ~BusVehicle();
    BusVehicle(const BusVehicle&) = delete;
    BusVehicle& operator=(const BusVehicle&) = delete;

    BodyHandle body() const { return body_; }
    const BusTuning& tuning() const { return tuning_; }

    /// Kept until changed; read at every step.
    void setInput(const VehicleInput& input);
    const VehicleInput& input() const { return input_; }

    /// Pose of the point on the ground under the middle of the bus, where its wheels stand.
    Pose pose() const;
    /// Places the bus standing at `groundPose`, at rest.
    void setPose(const Pose& groundPose);

    /// Along the heading, m/s; negative when rolling backwards.
    float speed() const;
    float speedKmh() const { return speed() * 3.6f; }
    float engineRpm() const { return rpm_; }
    /// 1..BusTuning::kGears forward, -1 in reverse.
    int gear() const { return reversing_ ? -1 : gear_; }
    bool isReversing() const { return reversing_; }
    int wheelCount() const { return 4; }
    int wheelsOnGround() const;
    bool isOnGround() const { return wheelsOnGround() > 0; }
    /// Held still at a standstill this step.
    bool isHeld() const { return held_; }
    /// Front-wheel angle in degrees, positive to the right.
    float steeringAngle() const { return steerAngle_; }
    /// World pose of wheel i (0 front left, 1 front right, 2 rear left, 3 rear right).
    Pose wheelPose(int i) const;

private:
    struct Impl;
    void preStep(float dt);
    void driveStep(float dt);
    void placeChassis(const Pose& groundPose);

    PhysicsWorld& world_;
    BusTuning tuning_;
    BodyHandle body_;
    std::unique_ptr<Impl> impl_;
    int hook_ = 0;
    VehicleInput input_;
    float prevBrake_ = 0.0f;
    float brakeHeldStill_ = 0.0f;
    bool reversing_ = false;
    bool held_ = false;
    int gear_ = 1;
    float rpm_ = 0.0f;
    float steerAngle_ = 0.0f;
};

}  // namespace cb
