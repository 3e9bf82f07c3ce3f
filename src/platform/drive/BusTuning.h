#pragma once
#include <array>

#include <glm/vec3.hpp>

namespace cb {

/// Everything that makes one bus drive the way it does. Lengths in metres, forces in
/// newtons, speeds in km/h, angles in degrees. The bus faces local -Z with Y up, like
/// every object of the engine. The defaults are a plain city bus; a game tunes its own.
struct BusTuning {
    static constexpr int kGears = 4;

    // Body: a 12 m, 12 t city bus. The collision box sits above a low centre of mass, which
    // is what keeps it on its wheels on kerbs and in fast turns.
    float mass = 12000.0f;
    glm::vec3 bodyHalfExtents{1.275f, 1.4f, 6.0f};
    float groundClearance = 0.4f;
    float centreOfMassHeight = 0.85f;
    float linearDrag = 0.05f;

    // Wheels and suspension.
    float wheelRadius = 0.5f;
    float wheelWidth = 0.3f;
    float halfTrack = 1.05f;
    float frontAxle = 3.0f;  // ahead of the centre
    float rearAxle = -3.0f;  // negative: behind it
    float suspensionRestLength = 0.5f;
    float suspensionStiffness = 25.0f;  // per unit of mass, as the raycast vehicle takes it
    float dampingCompression = 4.0f;
    float dampingRelaxation = 3.0f;
    float maxSuspensionTravel = 0.35f;
    float maxSuspensionForce = 200000.0f;  // per wheel; the default clamp would sink a bus
    float frictionSlip = 1.0f;
    float rollInfluence = 0.1f;

    // Drive.
    float topSpeed = 60.0f;
    float maxDriveForce = 30000.0f;              // at the wheels in first gear
    std::array<float, kGears> gearForce{1.0f, 0.75f, 0.58f, 0.47f};
    std::array<float, kGears> gearTop{0.22f, 0.42f, 0.66f, 1.0f};  // share of top speed
    float reverseForce = 60000.0f;  // on all four wheels
    float reverseTopSpeed = 24.0f;  // backing up is a manoeuvre: slow enough to place the bus
    float brakeForce = 60000.0f;  // all wheels together
    float handBrakeForce = 50000.0f;
    float idleRpm = 700.0f;
    float maxRpm = 2300.0f;
    float shiftUpRpm = 2100.0f;
    float shiftDownRpm = 1000.0f;

    // Steering: lock shrinks with speed; the wheel turns at a bounded rate.
    float maxSteer = 35.0f;
    float steerAtTopSpeed = 9.0f;
    float steerRate = 60.0f;  // degrees per second

    // Below this speed (km/h) with no drive the bus is held still instead of creeping.
    float holdSpeed = 1.0f;

    /// The front wheels' lock in degrees at `speed` m/s (either way).
    float lockAt(float speed) const;
    float wheelbase() const { return frontAxle - rearAxle; }
};

}  // namespace cb
