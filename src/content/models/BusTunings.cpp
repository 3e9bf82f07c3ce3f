/*
 * Gives each garage bus its driving figures and turns such figures into three bars from 0 to 1.
 * The functions meet in BusTuning: one fills it by bus number, the other reads it against fixed
 * scales, so the bars of different buses can be compared.
 */
#include "content/models/BusTunings.h"

#include <algorithm>

namespace cb::models {

namespace {

float scale(float value, float low, float high) { return std::clamp((value - low) / (high - low), 0.0f, 1.0f); }

}  // namespace

BusTuning busTuning(int busNumber) {
    BusTuning t;
    // Bus -1 drives as bus 0 and bus 9 as bus 3. A figure that a case leaves out keeps BusTuning's
    // default, as steerAtTopSpeed does for bus 1.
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

BusRatings garageRatings(const BusTuning& t) {
    BusRatings r;
    // Pull per tonne in first gear and top speed, the two things a player feels.
    r.acceleration = 0.7f * scale(t.maxDriveForce / t.mass, 1.8f, 3.7f) + 0.3f * scale(t.topSpeed, 40.0f, 85.0f);
    // The weights add up to 1, so the bar cannot pass 1: bus 3 gets 0.5 * 0.875 + 0.3 * 0.909 +
    // 0.2 * 1, about 0.91.
    r.handling = 0.5f * scale(t.frictionSlip, 0.85f, 1.25f) + 0.3f * scale(t.steerRate, 40.0f, 95.0f) +
                 0.2f * scale(t.maxSteer, 33.0f, 38.0f);
    r.braking = scale(t.brakeForce / t.mass, 3.5f, 7.6f);
    return r;
}

}  // namespace cb::models
