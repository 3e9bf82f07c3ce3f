#include "platform/drive/SteeringFeel.h"

#include <algorithm>
#include <cmath>

namespace cb {

namespace {
float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
// City speed, m/s: where a key's ramp has slowed to its slowest.
constexpr float kCitySpeed = 14.0f;
}  // namespace

float SteeringFeel::keyShare(float speed, const BusTuning& tuning) {
    const float v = std::fabs(speed);
    if (v < 0.5f) return 1.0f;
    // The wheel angle whose turn pulls sideways at kKeyPull: tan(angle) = pull * wheelbase / v².
    const float angle = glm::degrees(std::atan(kKeyPull * tuning.wheelbase() / (v * v)));
    return std::clamp(angle / tuning.lockAt(v), 0.25f, 1.0f);
}

float SteeringFeel::digital(float request, float speed, float dt, const BusTuning& tuning) {
    const float target = std::clamp(request, -1.0f, 1.0f) * keyShare(speed, tuning);
    const float k = std::clamp(std::fabs(speed) / kCitySpeed, 0.0f, 1.0f);
    const float ramp = dt / (kRampSlow + (kRampFast - kRampSlow) * k);
    // Towards the centre (released, or the other key) the wheel comes back at the fast rate.
    const bool returning = std::fabs(target) < std::fabs(value_) || target * value_ < 0;
    const float step = returning ? dt / kReturn : ramp;
    value_ += std::clamp(target - value_, -step, step);
    return value_;
}

float SteeringFeel::laneKeeping(const LaneFinder& lanes, bool active, glm::vec2 position, glm::vec2 heading,
                                float speed, float dt, const BusTuning& tuning) {
    float want = 0;
    if (active && lanes && speed > 1.5f) {
        // Pursuit from the rear axle of a point on the lane a little ahead: the bus follows
        // the lane's small bends at junctions and comes back to its centre, gently.
        const float look = std::clamp(6.0f + 0.8f * speed, 8.0f, 20.0f);
        const auto here = lanes(position, heading);
        const auto ahead = here ? lanes(here->centre + here->direction * look, here->direction) : std::nullopt;
        if (ahead) {
            const glm::vec2 rear = position + heading * tuning.rearAxle;
            const glm::vec2 to = ahead->centre - rear;
            const float d = glm::length(to);
            if (d > 1.0f) {
                const float sinAlpha = cross2(heading, to / d);
                const float wheel = glm::degrees(std::atan(2.0f * tuning.wheelbase() * sinAlpha / d));
                want = std::clamp(wheel / tuning.lockAt(speed), -kMaxLaneSteer, kMaxLaneSteer);
            }
        }
    }
    // Eased, so that the help neither jerks in nor lets go with a jolt.
    const float step = dt * (active ? 1.5f : 6.0f);
    assist_ += std::clamp(want - assist_, -step, step);
    return assist_;
}

}  // namespace cb
