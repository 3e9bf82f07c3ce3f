#include "platform/drive/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/crowd/Pedestrian.h"
#include "platform/drive/BusTuning.h"
#include "platform/drive/VehicleController.h"
#include "platform/physics/Collider.h"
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

// An object's outline on the ground as a segment with a radius round it.
struct Footprint {
    glm::vec2 a, b;
    float radius;
};

Footprint footprintOf(const GameObject& o) {
    const Transform& t = o.transform();
    const glm::vec2 centre = flat(t.position());
    const Collider* c = o.getComponent<Collider>();
    if (!c || c->isTrigger) return {centre, centre, 0.3f};
    const glm::vec3 s = c->size * t.localScale;
    const glm::vec3 mid = t.position() + t.rotation() * (c->center * t.localScale);
    const glm::vec2 m = flat(mid);
    if (c->shape != Collider::Shape::Box) return {m, m, 0.5f * s.x};
    glm::vec2 along = flat(t.rotation() * glm::vec3(0, 0, 1));
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : glm::vec2(0, 1);
    float half = 0.5f * s.z, radius = 0.5f * s.x;
    if (radius > half) {
        std::swap(half, radius);
        along = {-along.y, along.x};
    }
    return {m - along * (half - radius), m + along * (half - radius), radius};
}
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
    manoeuvres_ = manoeuvres();
    reversing_ = false;
    holds_ = {};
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

    // Pursuit from the rear axle, which a bus turns about: the wheel angle that puts the axle
    // on a circle through a point of the path ahead, as a share of the lock at this speed.
    const BusTuning& tune = vc->tuning;
    const float wheelbase = tune.wheelbase();
    const glm::vec2 rear = p + heading * tune.rearAxle;
    const float look = std::clamp(4.5f + 0.6f * std::fabs(v), 6.0f, 15.0f);
    std::size_t target = progress_;
    while (target + 1 < path_.size() && glm::length(flat(path_[target].position) - rear) < look) ++target;
    const glm::vec2 toTarget = flat(path_[target].position) - rear;
    float steer = 0;
    if (glm::length(toTarget) > 0.5f) {
        const float d = glm::length(toTarget);
        const glm::vec2 dir = toTarget / d;
        // In x/z seen from above a target to the right gives a positive cross product, and
        // positive steer turns right.
        const float sinAlpha = cross2(heading, dir);
        float wheel = glm::degrees(std::atan(2.0f * wheelbase * sinAlpha / d));
        if (glm::dot(heading, dir) < 0) wheel = sinAlpha < 0 ? -90.0f : 90.0f;  // behind: full lock
        steer = std::clamp(wheel / tune.lockAt(v), -1.0f, 1.0f);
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
    const float pathWant = want;
    float walkerWant = 1e9f, carWant = 1e9f;

    // Traffic and people ahead on the path itself: someone waiting on the pavement beside
    // it, or a car in the other lane, does not hold the bus up (a walker waiting to cross
    // would wait for the bus for ever). Gaps run from the front bumper to the near end of
    // what is ahead: a bus that noses up to a car takes it into its own volume, which holds
    // the car where it stands.
    const float halfLength = tune.bodyHalfExtents.z, halfWidth = tune.bodyHalfExtents.x;
    const Object* self = &gameObject();
    std::size_t lookEnd = progress_;
    while (lookEnd + 1 < path_.size() && along_[lookEnd] - along_[progress_] < kObstacleLook) ++lookEnd;
    bool noseBlocked = false, noseCar = false, standingCar = false;
    // The watched stretch, worked out once for every obstacle.
    segments_.clear();
    for (std::size_t i = progress_; i < lookEnd; ++i) {
        Segment g;
        g.a = flat(path_[i].position);
        g.ab = flat(path_[i + 1].position) - g.a;
        g.len2 = glm::dot(g.ab, g.ab);
        g.len = std::sqrt(g.len2);
        g.mid = g.a + 0.5f * g.ab;
        segments_.push_back(g);
    }
    world().forEachComponentOf<RigidBody>([&](RigidBody& body) {
        GameObject& o = body.gameObject();
        if (&o == self || !o.activeInHierarchy()) return;
        const float watched = kObstacleLook + halfLength + 5;
        // Most bodies are far off: its collider's middle lies within the collider's offset of
        // the object's place, so that alone rules them out (with slack for rounding).
        if (const float far = glm::length(flat(o.transform().position()) - p); far > watched) {
            const Collider* c = o.getComponent<Collider>();
            const float offset = c && !c->isTrigger ? glm::length(c->center * o.transform().localScale) : 0.0f;
            if (far > watched + offset + 0.1f) return;
        }
        const Footprint f = footprintOf(o);
        const glm::vec2 q = (f.a + f.b) * 0.5f;
        if (glm::length(q - p) > watched) return;
        const auto* walker = o.getComponent<Pedestrian>();
        // Right in front of the bumper, wherever the path runs (the nose swings wide in a turn).
        for (const glm::vec2 e : {f.a, q, f.b}) {
            const glm::vec2 rel = e - p;
            const float fwd = glm::dot(rel, heading), lat = std::fabs(cross2(heading, rel));
            if (fwd > halfLength - 1.0f && fwd < halfLength + kNoseRoom + f.radius && lat < halfWidth + 0.3f + f.radius) {
                noseBlocked = true;
                noseCar = noseCar || !walker;
            }
        }
        // Where along the path it comes nearest, measured at its ends and middle.
        auto nearest = [&](glm::vec2 shift, float& side, float& ahead) {
            side = ahead = 1e9f;
            for (const glm::vec2 e0 : {f.a, q, f.b}) {
                const glm::vec2 e = e0 + shift;
                for (std::size_t k = 0; k < segments_.size(); ++k) {
                    const Segment& g = segments_[k];
                    // A segment whose whole length lies farther than the nearest so far
                    // cannot change it; the slack covers rounding.
                    const float reach = side + 0.1f + f.radius + 0.5f * g.len;
                    const glm::vec2 em = e - g.mid;
                    if (glm::dot(em, em) > reach * reach) continue;
                    const std::size_t i = progress_ + k;
                    const float t = g.len2 > 1e-6f ? std::clamp(glm::dot(e - g.a, g.ab) / g.len2, 0.0f, 1.0f) : 0.0f;
                    const float d = glm::length(e - (g.a + t * g.ab)) - f.radius;
                    const float at = along_[i] + t * g.len - along_[progress_] - f.radius;
                    if (d < side - 0.05f || (d < side + 0.05f && at < ahead)) side = d, ahead = at;
                }
            }
        };
        // Only walkers on the road hold the bus up, and it edges on towards them: a bus at
        // a standstill tells the next walkers at the kerb that they may cross too.
        if (walker && !walker->crossing()) return;
        float side = 0, ahead = 0;
        nearest({0, 0}, side, ahead);
        const float gap = ahead - halfLength;  // from the bumper
        if (walker) {
            if (gap <= -1.0f || gap >= kObstacleLook || side + f.radius >= corridor) return;
            walkerWant = std::min(walkerWant, gap > kWalkerGap + 1 ? std::max(kCreep, speedForObstacle(gap, kWalkerGap, decel))
                                                                  : 0.0f);
            return;
        }
        auto pathDir = [&](float at) {
            const auto it = std::lower_bound(along_.begin() + static_cast<std::ptrdiff_t>(progress_), along_.end(),
                                             along_[progress_] + std::max(0.0f, at));
            const std::size_t i = std::min(lookEnd, static_cast<std::size_t>(it - along_.begin()));
            const std::size_t j = std::min(i + 1, path_.size() - 1);
            const glm::vec2 d = flat(path_[j].position - path_[i].position);
            return glm::length(d) > 1e-4f ? glm::normalize(d) : heading;
        };
        const glm::vec3 u3 = body.velocity();
        const glm::vec2 u(u3.x, u3.z);
        // A car standing at the side of the way, waiting for the bus to pass, is squeezed
        // past; with the full margin each would wait for the other.
        const float margin = glm::length(u) < 0.5f ? kCarMarginStill : kCarMargin;
        if (side < halfWidth + margin && gap > -1.0f && gap < kObstacleLook) {
            // A car driving off along the path is followed, not stopped for.
            const float away = std::max(0.0f, glm::dot(u, pathDir(ahead)));
            const float room = gap - stopGap;
            carWant = std::min(carWant, room <= 0 ? 0.0f : std::sqrt(away * away + 2 * decel * room));
            // Standing across the way (not the end of a queue): waiting for the bus to clear its own.
            const glm::vec2 axis = f.b - f.a;
            const bool across = glm::length(axis) > 1e-3f && std::fabs(glm::dot(glm::normalize(axis), pathDir(ahead))) < 0.7f;
            standingCar = standingCar || (room < 1.0f && glm::length(u) < 0.5f && across);
            return;
        }
        // A car about to cross the path (in a junction, most often): where it will be in a
        // moment, if the bus would be there about then too. A bus that drove on would meet
        // it side on, and each would stand waiting for the other.
        const float uLen = glm::length(u);
        if (uLen < 1.0f) return;
        for (const float t : {1.0f, 2.0f}) {
            float s2 = 0, a2 = 0;
            nearest(u * t, s2, a2);
            const float g2 = a2 - halfLength;
            if (s2 >= halfWidth + kCarMargin || g2 <= -1.0f || g2 >= kObstacleLook) continue;
            if (std::fabs(glm::dot(u / uLen, pathDir(a2))) > 0.7f) continue;  // along the path or against it
            if (g2 / std::max(std::fabs(v), 1.0f) > t + 2.0f) continue;        // long gone by the time the bus is there
            carWant = std::min(carWant, speedForObstacle(g2, stopGap, decel));
            break;
        }
    });
    if (noseBlocked) (noseCar ? carWant : walkerWant) = 0.0f;
    want = std::min({want, walkerWant, carWant});

    VehicleController::Controls c;
    c.steer = steer;
    // At a standstill the hand brake holds the bus: a fresh press of the brake would reverse.
    if (left < 1.5f && v < 0.6f) {
        arrived_ = true;
        c.handbrake = true;
    } else if (v < want - 0.3f) {
        // Firm enough to hold the speed asked for against the drag, not a metre a second under.
        c.throttle = std::clamp((want - v) * 1.5f, 0.25f, 1.0f);
    } else if (v > want + 0.5f) {
        c.brake = std::clamp((v - want) * 0.35f, 0.15f, 1.0f);
    }
    if (want < 0.1f && v < 0.6f) {
        c.throttle = 0;
        c.brake = 0;
        c.handbrake = true;
    }
    const float dt = time().deltaTime;
    holds_.total += dt;
    if (reversing_) holds_.reversing += dt;
    else if (v < pathWant - 1.0f && std::min(walkerWant, carWant) < pathWant - 1.0f)
        (walkerWant <= carWant ? holds_.walkers : holds_.cars) += dt;
    frame_ = {dt, v, want, steer, noseBlocked && noseCar, standingCar};
    if (const Override o = manoeuvres_.step()) c = *o;
    vc->autopilot = c;
    vc->autopilotActive = true;
}

Steps<Autopilot::Override> Autopilot::manoeuvres() {
    // At a standstill the brake pedal reverses; the hand brake holds.
    auto backing = [](float pedal, float steer) {
        VehicleController::Controls c;
        c.brake = pedal;
        c.steer = steer;
        return c;
    };
    VehicleController::Controls held;
    held.handbrake = true;  // the brake pedal held on from backing would go on reversing
    for (;;) {
        // Watching: how long the bus has stood when it meant to go, and how long it has faced
        // a car that waits for it (one at the bumper stands held in the bus's own volume until
        // the bus draws back; one stopped across the way ahead waits for the bus to clear its own).
        float stuck = 0, deadlocked = 0;
        bool wedged = false;
        for (;;) {
            reversing_ = false;
            const Frame& f = frame_;
            const bool standing = std::fabs(f.speed) < kStandstill;
            stuck = f.want > kMeansToGo && standing && !arrived_ ? stuck + f.dt : 0.0f;
            if (stuck > kStuckTime) {
                wedged = true;
                break;
            }
            deadlocked = (f.carAtTheNose || f.carAcrossTheWay) && standing ? deadlocked + f.dt : 0.0f;
            if (deadlocked > (f.carAtTheNose ? kStuckTime : kDeadlockTime)) break;
            co_yield std::nullopt;
        }
        if (wedged) {
            // Wedged on a kerb or a corner at full lock: back off a little the other way and
            // try again, as a driver would.
            const float steer = -frame_.steer;
            for (float left = kReverseTime; left > 0;) {
                left -= frame_.dt;
                reversing_ = left > 0;
                co_yield backing(kEasyReverse, steer);
            }
            continue;
        }
        // Far enough back that the car's way in front of the bus is clear, then let it go first.
        for (float left = kBackOffTime, hold = kBackOffTime + kYieldTime; left > 0 || hold > 0;) {
            if (hold > 0) hold -= frame_.dt;
            if (left > 0) {
                left -= frame_.dt;
                reversing_ = left > 0;
                co_yield backing(kFirmReverse, 0.0f);
            } else {
                reversing_ = false;
                co_yield held;
            }
        }
    }
}

}  // namespace cb
