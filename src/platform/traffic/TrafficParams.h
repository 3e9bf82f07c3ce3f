#pragma once

namespace cb {

/// Sizes, manners and limits of the traffic's cars.
struct TrafficParams {
    float carLength = 4.4f;
    float carHalfWidth = 1.0f;
    float maxAcceleration = 2.0f;  // m/s2
    float comfortBraking = 3.0f;   // m/s2
    float maxBraking = 9.0f;
    float minGap = 2.5f;          // bumper to bumper at a standstill
    float timeHeadway = 1.2f;     // seconds
    float probeDistance = 40.0f;  // how far ahead a car looks
    float sampleSpacing = 1.5f;
    // Where a waiting car's nose stops before the junction: far enough back that a bus
    // turning out of the junction past it, its front swinging wide, does not touch it.
    float stopLineBack = 5.5f;
    float deadlockTime =
        6.0f;  // a waiter takes back the claim of a car stuck before the junction after this
    float stillSpeed = 0.3f;
};

}  // namespace cb
