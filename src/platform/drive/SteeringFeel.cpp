#include "platform/drive/SteeringFeel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Segments.h"

namespace cb {

namespace {
float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
// City speed, m/s: where a key's ramp has slowed to its slowest.
constexpr float kCitySpeed = 14.0f;
// A turn is left once the rear axle is this far off its lane, or turned this far from it.
constexpr float kLeaveOffset = 3.5f;
constexpr float kLeaveAngle = 60.0f;

struct OnPath {
    float s = 0, offset = 1e9f;
    glm::vec2 direction{0.0f};
};
OnPath project(const std::vector<glm::vec2>& line, glm::vec2 p) {
    OnPath best;
    float s = 0;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 ab = line[i + 1] - line[i];
        const float len = glm::length(ab);
        if (len < 1e-4f) continue;
        const glm::vec2 d = ab / len;
        const float t = std::clamp(glm::dot(p - line[i], d), 0.0f, len);
        const float off = glm::length(p - (line[i] + d * t));
        if (off < best.offset) best = {s + t, off, d};
        s += len;
    }
    return best;
}
// The point `s` metres along a line; past its end, on along its last direction.
glm::vec2 pointAt(const std::vector<glm::vec2>& line, float s) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const glm::vec2 ab = line[i + 1] - line[i];
        const float len = glm::length(ab);
        if (s <= len || i + 2 == line.size()) return len < 1e-4f ? line[i] : line[i] + ab * (s / len);
        s -= len;
    }
    return line.empty() ? glm::vec2(0.0f) : line.back();
}
// Pursuit from the rear axle of a point ahead: the wheel angle (degrees) that arcs onto it.
float pursue(glm::vec2 rear, glm::vec2 heading, glm::vec2 target, const BusTuning& tuning) {
    const glm::vec2 to = target - rear;
    const float d = glm::length(to);
    if (d < 1.0f) return 0.0f;
    return glm::degrees(std::atan(2.0f * tuning.wheelbase() * cross2(heading, to / d) / d));
}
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
    previous_ = value_;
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
            const float wheel = pursue(position + heading * tuning.rearAxle, heading, ahead->centre, tuning);
            want = std::clamp(wheel / tuning.lockAt(speed), -kMaxLaneSteer, kMaxLaneSteer);
        }
    }
    // Eased, so that the help neither jerks in nor lets go with a jolt.
    const float step = dt * (active ? 1.5f : 6.0f);
    assist_ += std::clamp(want - assist_, -step, step);
    return assist_;
}

glm::vec2 SteeringFeel::leadAt(float s) const {
    const float runIn = turn_->cornerStart - leadFrom_;
    if (runIn <= 0) return glm::vec2(0.0f);
    // A parabola off the lane, tangent to it where the turn was taken up: a steady small turn
    // with no swing back. A short run-in moves the bus over less.
    const float reach = kLeadIn * std::clamp(runIn / kLeadRun, 0.0f, 1.0f);
    const float u = std::clamp((s - leadFrom_) / runIn, 0.0f, 1.0f);
    const float out = std::clamp(1.0f - (s - turn_->cornerEnd) / kLeadOut, 0.0f, 1.0f);
    const glm::vec2 along = pointAt(turn_->points, s + 0.5f) - pointAt(turn_->points, s - 0.5f);
    if (glm::length(along) < 1e-4f) return glm::vec2(0.0f);
    return glm::normalize(glm::vec2(-along.y, along.x)) * (reach * u * u * out);
}

std::optional<float> SteeringFeel::turning(const TurnFinder& turns, float request, glm::vec2 position,
                                          glm::vec2 heading, float speed, float dt, const BusTuning& tuning,
                                          bool carryOn) {
    int side = request > 0.5f ? 1 : request < -0.5f ? -1 : 0;
    turnSpeed_ = 0;
    if (side == 0 && carryOn && turn_ && !done_ && turn_->points.size() >= 2) {
        const glm::vec2 in = turn_->points[1] - turn_->points[0];
        if (glm::length(in) > 1e-4f &&
            glm::dot(heading, glm::normalize(in)) < std::cos(glm::radians(kCommitAngle)))
            side = side_;
    }
    if (side != side_) {
        turn_.reset();
        done_ = false;
        side_ = side;
    }
    if (side == 0 || done_ || !turns || speed < -0.5f) return std::nullopt;
    // Looked for while the key is held: the bus may still be on its way to the junction.
    if (!turn_) {
        turn_ = turns(position, heading, side);
        leadFrom_ = -1;
    }
    if (!turn_ || turn_->points.size() < 2) {
        turn_.reset();
        return std::nullopt;
    }
    const std::vector<glm::vec2>& path = turn_->points;
    const glm::vec2 rear = position + heading * tuning.rearAxle;
    const OnPath on = project(path, rear);
    const float look = std::clamp(4.0f + 0.5f * speed, 5.0f, 9.0f);
    if (on.offset > kLeaveOffset || glm::dot(on.direction, heading) < std::cos(glm::radians(kLeaveAngle)) ||
        on.s + look >= polylineLength(path)) {
        turn_.reset();
        done_ = true;
        return std::nullopt;
    }
    // From where the key took the turn up to the corner, aimed ever further to the turn's
    // side of its lane: the wheel answers the key at once and the bus eases over, instead of
    // running on straight until the corner.
    if (leadFrom_ < 0) leadFrom_ = on.s;
    const float ahead = on.s + look;
    const float wheel = pursue(rear, heading, pointAt(path, ahead) + leadAt(ahead) * static_cast<float>(side), tuning);
    const float want = std::clamp(wheel / tuning.lockAt(speed), -1.0f, 1.0f);
    // No faster than a key turns the wheel, so taking up a turn never jerks it.
    const bool returning = std::fabs(want) < std::fabs(previous_) || want * previous_ < 0;
    const float step = dt / (returning ? kReturn : kRampSlow);
    value_ = previous_ + std::clamp(want - previous_, -step, step);
    if (on.s < turn_->cornerEnd) turnSpeed_ = std::sqrt(kTurnPull * turn_->radius);
    return value_;
}

}  // namespace cb
