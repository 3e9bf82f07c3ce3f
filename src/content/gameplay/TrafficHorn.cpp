/*
 * Keeps two clocks: how long a stopped car has stood close behind the player's standing bus, and
 * how long ago the last honk was. The horn plays once both have reached their limits, which
 * restarts both.
 */
#include "content/gameplay/TrafficHorn.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/drive/VehicleController.h"
#include "platform/traffic/TrafficCar.h"

namespace cb {

CB_REFLECT(TrafficHorn) {
    cls.field("horn", &TrafficHorn::horn);
    cls.field("patience", &TrafficHorn::patience);
    cls.field("quiet", &TrafficHorn::quiet);
}

namespace {

constexpr float kStandingKmh = 2.0f;
constexpr float kStoppedCar = 0.5f;  // metres a second
// Right behind: in the bus's own lane, from just behind its tail to a car's length further.
constexpr float kBehindNear = 4.0f, kBehindFar = 16.0f, kLaneHalf = 2.5f;

}  // namespace

void TrafficHorn::update() {
    const float dt = time().deltaTime;
    sinceHonk_ += dt;
    const VehicleController* bus = VehicleController::current.get();
    // Moving off drops the wait, but sinceHonk_ runs on, so the quiet time is neither cut short
    // nor prolonged.
    if (!bus || !horn || !bus->isActiveAndEnabled() || !bus->playerControl || std::abs(bus->speed()) > kStandingKmh) {
        waited_ = 0;
        return;
    }
    const Transform& t = bus->transform();
    glm::vec3 forward = t.forward();
    forward.y = 0;
    if (glm::length(forward) < 1e-3f) return;
    forward = glm::normalize(forward);
    const glm::vec3 right{-forward.z, 0, forward.x};
    bool heldUp = false;
    world().forEachComponentOf<TrafficCar>([&](TrafficCar& car) {
        if (heldUp || !car.isActiveAndEnabled() || car.waiting() || car.speed() > kStoppedCar) return;
        const glm::vec3 d = car.transform().position() - t.position();
        const float along = glm::dot(d, forward), side = std::abs(glm::dot(d, right));
        // along is negative behind the bus: a car 10 m back and 1 m aside counts, one 18 m back
        // does not.
        heldUp = along < -kBehindNear && along > -kBehindFar && side < kLaneHalf;
    });
    waited_ = heldUp ? waited_ + dt : 0.0f;
    // waited_ may run past patience during the quiet time; a car still there then honks as soon as
    // it ends.
    if (waited_ >= patience && sinceHonk_ >= quiet) {
        horn->play();
        waited_ = 0;
        sinceHonk_ = 0;
    }
}

}  // namespace cb
