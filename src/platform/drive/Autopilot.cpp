#include "platform/drive/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/crowd/Pedestrian.h"
#include "platform/drive/VehicleController.h"
#include "platform/physics/RigidBody.h"

namespace cb {

Autopilot::Planner Autopilot::planner;

CB_REFLECT(Autopilot) {
    cls.field("active", &Autopilot::active);
    cls.property("arrived", &Autopilot::arrived);
    cls.property("remaining", &Autopilot::remaining);
    cls.resetStatics(&Autopilot::resetStatics);
}

namespace {
glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }
float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

float Autopilot::speedForObstacle(float distance, float gap, float decel) {
    const float room = distance - gap;
    return room <= 0 ? 0.0f : std::sqrt(2 * decel * room);
}

void Autopilot::setPath(std::vector<Point> path) {
    path_ = std::move(path);
    along_.assign(path_.size(), 0.0f);
    for (std::size_t i = 1; i < path_.size(); ++i)
        along_[i] = along_[i - 1] + glm::length(flat(path_[i].position - path_[i - 1].position));
    progress_ = 0;
    arrived_ = path_.empty();
    stuckFor_ = reverseFor_ = 0;
}

void Autopilot::driveTo(glm::vec3 to) {
    const glm::vec3 from = transform().position();
    std::vector<Point> p;
    if (planner) p = planner(from, transform().forward(), to);
    if (p.empty()) {
        const float len = glm::length(flat(to - from));
        const int n = std::max(2, static_cast<int>(len / 2));
        for (int i = 0; i <= n; ++i) p.push_back({from + (to - from) * (static_cast<float>(i) / n), cruise});
    }
    setPath(std::move(p));
    active = true;
}

float Autopilot::remaining() const {
    if (path_.empty()) return 0;
    return along_.back() - along_[std::min(progress_, along_.size() - 1)];
}

void Autopilot::release() {
    if (auto* vc = gameObject().getComponent<VehicleController>()) {
        vc->autopilotActive = false;
        vc->autopilot = {};
    }
}

void Autopilot::onDisable() { release(); }

void Autopilot::update() {
    auto* vc = gameObject().getComponent<VehicleController>();
    if (!vc) return;
    if (!active || path_.empty()) {
        release();
        return;
    }
    const glm::vec3 pos = transform().position();
    const glm::vec2 p = flat(pos);
    glm::vec2 heading = flat(transform().forward());
    if (glm::length(heading) < 1e-4f) heading = {0, -1};
    heading = glm::normalize(heading);
    const float v = vc->speed() / 3.6f;

    // Progress only moves forward, so a path that loops near itself is not cut short.
    std::size_t best = progress_;
    float bestD = 1e9f;
    for (std::size_t i = progress_; i < path_.size() && along_[i] <= along_[progress_] + 30; ++i) {
        const float d = glm::length(flat(path_[i].position) - p);
        if (d < bestD) bestD = d, best = i;
    }
    progress_ = best;
    const float left = along_.back() - along_[progress_];

    const float look = std::clamp(4.0f + v * 0.7f, 6.0f, 16.0f);
    std::size_t target = progress_;
    while (target + 1 < path_.size() && along_[target] - along_[progress_] < look) ++target;
    glm::vec2 toTarget = flat(path_[target].position) - p;
    float steer = 0;
    if (glm::length(toTarget) > 0.5f) {
        toTarget = glm::normalize(toTarget);
        const float angle = std::atan2(cross2(heading, toTarget), glm::dot(heading, toTarget));
        // In x/z seen from above, a target to the right gives a positive cross product, and
        // positive steer turns right.
        steer = std::clamp(angle / glm::radians(30.0f), -1.0f, 1.0f);
    }

    // The speed the path asks for over the braking distance, and the end of the path.
    const float decel = 2.5f;
    float want = cruise;
    for (std::size_t i = progress_; i < path_.size(); ++i) {
        const float ahead = along_[i] - along_[progress_];
        if (ahead > 60) break;
        const float limit = std::sqrt(path_[i].targetSpeed * path_[i].targetSpeed + 2 * decel * ahead);
        want = std::min(want, limit);
    }
    want = std::min(want, speedForObstacle(left + 2.0f, 2.0f, decel));

    // Traffic and people ahead on the path itself: someone waiting on the pavement beside
    // it, or a car in the other lane, does not hold the bus up (a walker waiting to cross
    // would wait for the bus for ever).
    const Object* self = &gameObject();
    std::size_t lookEnd = progress_;
    while (lookEnd + 1 < path_.size() && along_[lookEnd] - along_[progress_] < kObstacleLook) ++lookEnd;
    world().forEachComponentOf<RigidBody>([&](RigidBody& body) {
        GameObject& o = body.gameObject();
        if (&o == self || !o.activeInHierarchy()) return;
        const glm::vec2 q = flat(o.transform().position());
        if (glm::length(q - p) > kObstacleLook + 5) return;
        float ahead = -1, side = 1e9f;
        for (std::size_t i = progress_; i < lookEnd; ++i) {
            const glm::vec2 a = flat(path_[i].position), b = flat(path_[i + 1].position);
            const glm::vec2 ab = b - a;
            const float len2 = glm::dot(ab, ab);
            const float t = len2 > 1e-6f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const float d = glm::length(q - (a + t * ab));
            if (d < side) side = d, ahead = along_[i] + t * std::sqrt(len2) - along_[progress_];
        }
        if (side >= corridor + kCarHalfWidth || ahead <= 2 || ahead >= kObstacleLook) return;
        if (const auto* walker = o.getComponent<Pedestrian>()) {
            if (side >= corridor) return;
            // Only walkers on the road hold the bus up, and it edges on towards them: a bus
            // at a standstill tells the next walkers at the kerb that they may cross too.
            if (!walker->crossing()) return;
            want = std::min(want, ahead > kWalkerGap + 1 ? std::max(kCreep, speedForObstacle(ahead, kWalkerGap, decel))
                                                        : 0.0f);
            return;
        }
        want = std::min(want, speedForObstacle(ahead, stopGap, decel));
    });

    VehicleController::Controls c;
    c.steer = steer;
    // At a standstill the hand brake holds the bus: a fresh press of the brake would reverse.
    if (left < 1.5f && v < 0.6f) {
        arrived_ = true;
        c.handbrake = true;
    } else if (v < want - 0.3f) {
        c.throttle = std::clamp((want - v) * 0.5f, 0.25f, 1.0f);
    } else if (v > want + 0.5f) {
        c.brake = std::clamp((v - want) * 0.35f, 0.15f, 1.0f);
    }
    if (want < 0.1f && v < 0.6f) {
        c.throttle = 0;
        c.brake = 0;
        c.handbrake = true;
    }
    // Wedged on a kerb or a corner at full lock: back off a little the other way and try
    // again, as a driver would.
    const float dt = time().deltaTime;
    stuckFor_ = (want > 1.0f && std::fabs(v) < 0.3f && !arrived_ && reverseFor_ <= 0) ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > kStuckTime) {
        stuckFor_ = 0;
        reverseFor_ = kReverseTime;
        reverseSteer_ = -steer;
    }
    if (reverseFor_ > 0) {
        reverseFor_ -= dt;
        c = {};
        c.brake = 0.6f;  // at a standstill the brake reverses
        c.steer = reverseSteer_;
    }
    vc->autopilot = c;
    vc->autopilotActive = true;
}

}  // namespace cb
