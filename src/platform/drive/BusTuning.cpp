#include "platform/drive/BusTuning.h"

#include <algorithm>
#include <cmath>

namespace cb {

namespace {

float scale(float value, float low, float high) { return std::clamp((value - low) / (high - low), 0.0f, 1.0f); }

}  // namespace

float BusTuning::lockAt(float speed) const {
    const float share = std::clamp(std::fabs(speed) / (topSpeed / 3.6f), 0.0f, 1.0f);
    return maxSteer + (steerAtTopSpeed - maxSteer) * share;
}

BusTuning BusTuning::forBus(int busNumber) {
    BusTuning t;
    switch (std::clamp(busNumber, 0, kBusCount - 1)) {
    case 0:
        break;
    case 1:
        t.topSpeed = 66.0f;
        t.maxDriveForce = 34000.0f;
        t.brakeForce = 68000.0f;
        t.frictionSlip = 1.05f;
        t.steerRate = 70.0f;
        t.maxSteer = 36.0f;
        break;
    case 2:
        t.topSpeed = 73.0f;
        t.maxDriveForce = 38000.0f;
        t.brakeForce = 78000.0f;
        t.frictionSlip = 1.12f;
        t.steerRate = 80.0f;
        t.maxSteer = 37.0f;
        t.steerAtTopSpeed = 8.5f;
        break;
    case 3:
        t.topSpeed = 80.0f;
        t.maxDriveForce = 43000.0f;
        t.brakeForce = 88000.0f;
        t.frictionSlip = 1.2f;
        t.steerRate = 90.0f;
        t.maxSteer = 38.0f;
        t.steerAtTopSpeed = 8.0f;
        break;
    }
    return t;
}

BusRatings BusTuning::ratings() const {
    BusRatings r;
    // Pull per tonne in first gear and top speed, the two things a player feels.
    r.acceleration = 0.7f * scale(maxDriveForce / mass, 1.8f, 3.7f) + 0.3f * scale(topSpeed, 40.0f, 85.0f);
    r.handling = 0.5f * scale(frictionSlip, 0.85f, 1.25f) + 0.3f * scale(steerRate, 40.0f, 95.0f) +
                 0.2f * scale(maxSteer, 33.0f, 38.0f);
    r.braking = scale(brakeForce / mass, 3.5f, 7.6f);
    return r;
}

}  // namespace cb
