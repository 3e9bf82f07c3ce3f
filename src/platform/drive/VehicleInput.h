#pragma once

namespace cb {

/// The driver's controls as the vehicle reads them every physics step.
struct VehicleInput {
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1; pressed afresh at a standstill it reverses
    float steer = 0.0f;     // -1 full left .. +1 full right
    bool handBrake = false;
};

}  // namespace cb
