/*
 * Registers the scenario commands that drive, place, describe and wait on the bus held by
 * VehicleController::current. A handler checks its arguments, looks the bus up and throws
 * ScenarioError when either fails. `drive-to` and `autopilot on` pick a trigger volume and give
 * its position to the bus's Autopilot. `drive-to` and `wait-until` then pass waitFor a condition
 * to test and a function to run at the end, and the two share one heap-held flag that tells
 * success from time-out.
 */
#include "app/DrivingCommands.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>

#include "app/ScenarioRunner.h"
#include "platform/core/World.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace cb {

GameObject* nearestTriggerVolume(World& world, const std::string& tag, glm::vec3 from) {
    GameObject* best = nullptr;
    float bestD = 1e30f;
    for (GameObject* o : world.findAllWithTag(tag)) {
        bool trigger = false;
        // One trigger among an object's colliders is enough for it to count.
        for (auto* c : o->getComponents<Collider>()) trigger |= c->isTrigger;
        if (!trigger) continue;
        const float d = glm::distance(o->transform().position(), from);
        // Strictly less, so of two volumes equally far away the one found first stays.
        if (d < bestD) bestD = d, best = o;
    }
    return best;
}

bool insideTriggerVolume(const GameObject& volume, glm::vec3 p) {
    for (auto* c : volume.getComponents<Collider>()) {
        if (!c->isTrigger) continue;
        const glm::vec3 local = glm::inverse(volume.transform().rotation()) *
                                (p - volume.transform().position() - c->center);
        // Height is left out of the test. A size of (10, 4, 6) gives halves of 5 and 3, so a local
        // offset of (4, 50, -2) is inside and (4, 0, 3.5) is not.
        const glm::vec3 half = 0.5f * c->size;
        if (std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z) return true;
    }
    return false;
}

namespace {

// Seconds a person takes to react to what they see.
constexpr double kReaction = 0.3;

// Reuses the bus's Autopilot if it has one, so that successive commands steer the same component
// instead of piling up new ones.
Autopilot& pilotOf(GameObject& bus) {
    if (auto* a = bus.getComponent<Autopilot>()) return *a;
    return bus.addComponent<Autopilot>();
}

}  // namespace

// The handlers look up the bus when a command runs, not here, so the commands can be registered
// before there is a bus.
void addDrivingCommands(ScenarioRunner& runner) {
    runner.addCommand("drive-to", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        if (a.size() != 1 && a.size() != 2) throw ScenarioError("usage: drive-to \"TAG\" [TIMEOUT]");
        VehicleController* vc = VehicleController::current.get();
        if (!vc) throw ScenarioError("no bus to drive");
        GameObject& bus = vc->gameObject();
        GameObject* target = nearestTriggerVolume(r.world(), a[0], bus.transform().position());
        if (!target) throw ScenarioError("no active trigger volume tagged \"" + a[0] + "\"");
        const double timeout = a.size() == 2 ? ScenarioRunner::number(a[1]) : 150.0;
        // A time-out of 0 is allowed and ends the wait on its first check.
        if (timeout < 0 || timeout > r.limits.maxRunSeconds)
            throw ScenarioError("drive-to: the time-out must be 0 to " + std::to_string(static_cast<long long>(r.limits.maxRunSeconds)) + " seconds");
        // The volume can vanish during the drive, so the condition asks this Ref again at each
        // check rather than keeping the raw pointer.
        Ref<GameObject> volume(target);
        Autopilot& pilot = pilotOf(bus);
        pilot.driveTo(target->transform().position());
        const double start = r.world().time().time;
        auto reached = std::make_shared<bool>(false);
        // Frames count too: paused, game time stands still.
        r.waitFor(
            [&r, vc, &bus, volume, start, timeout, reached](long long frames) {
                // With no frame run yet, arrival is not judged and only the limits below can end
                // the wait.
                if (frames > 0) {
                    GameObject* v = volume.get();
                    // Reached: standing in the volume, or the game took the volume away or
                    // froze the bus on arrival.
                    const bool in = v && insideTriggerVolume(*v, bus.transform().position());
                    const auto* rb = bus.getComponent<RigidBody>();
                    const bool held = rb && (rb->isKinematic() || rb->constraints() == RigidBody::FreezeAll);
                    // A frozen bus need not be inside the box: held 20 m from the volume's
                    // position it has arrived, held 30 m away it has not.
                    const bool frozenThere = held && v &&
                                             glm::distance(v->transform().position(), bus.transform().position()) < 25.0f;
                    // Being inside is not enough, the bus must also have all but stopped, forwards
                    // or backwards. One that drives through at speed goes on waiting.
                    if (!v || !v->activeInHierarchy() || frozenThere || (in && std::fabs(vc->speed()) < 1.0f))
                        return *reached = true;
                }
                // Arrival is tested before the limits, so a bus that arrives on the very last
                // check still passes.
                return r.world().time().time - start >= timeout || frames >= r.limits.maxFrames;
            },
            [&r, &pilot, reached, timeout, tag = a[0]] {
                // Switched off after success and time-out alike, so the pilot does not stay active
                // into the next command.
                pilot.active = false;
                r.expect(*reached, "the bus at \"" + tag + "\" within " + std::to_string(static_cast<int>(timeout)) + " s",
                         "not reached; the bus is " + std::to_string(static_cast<int>(pilot.remaining())) + " m short");
            });
    });
    runner.addCommand("place-bus", [](ScenarioRunner&, const ScenarioRunner::Args& a) {
        if (a.size() != 4) throw ScenarioError("usage: place-bus X Y Z YAW");
        VehicleController* vc = VehicleController::current.get();
        if (!vc) throw ScenarioError("no bus to place");
        GameObject& bus = vc->gameObject();
        // The physics module takes a moved transform as a jump of the body.
        bus.transform().setPosition({ScenarioRunner::floatNumber(a[0]), ScenarioRunner::floatNumber(a[1]),
                                     ScenarioRunner::floatNumber(a[2])});
        // Pitch and roll become zero, whatever tilt the bus had before.
        bus.transform().setEulerAngles({0.0f, ScenarioRunner::floatNumber(a[3]), 0.0f});
        // Without this the body would carry its old velocity to the new place.
        if (auto* rb = bus.getComponent<RigidBody>()) rb->setVelocity(glm::vec3(0.0f));
    });
    runner.addCommand("print bus", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        if (!a.empty()) throw ScenarioError("usage: print bus");
        const VehicleController* vc = VehicleController::current.get();
        if (!vc) throw ScenarioError("no bus");
        const glm::vec3 p = vc->transform().position(), f = vc->transform().forward();
        char line[160];
        // Heading 0 points along -z, 90 along +x and -90 along -x; the result stays within -180 to
        // 180.
        std::snprintf(line, sizeof line, "bus at %.1f %.1f %.1f heading %.0f speed %.1f km/h%s", p.x, p.y, p.z,
                      glm::degrees(std::atan2(f.x, -f.z)), vc->speed(), vc->reversing() ? " reversing" : "");
        r.out() << line << std::endl;
    });
    // Waits as a driver watching the road would: for the bus to point along a street, to
    // reach a place or a speed; then a moment more to react, so nothing hangs on one frame.
    runner.addCommand("wait-until", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        const char* usage = "usage: wait-until heading DEG | near X Z R | speed < KMH | speed > KMH, then within SECONDS";
        // The size is tested first, since the word before the last is read next. "near 10 20 5
        // within 30" has six words, with "within" second from the end.
        if (a.size() < 4 || a[a.size() - 2] != "within") throw ScenarioError(usage);
        const VehicleController* vc = VehicleController::current.get();
        if (!vc) throw ScenarioError("no bus");
        auto num = [&](std::size_t i) { return static_cast<float>(ScenarioRunner::number(a.at(i))); };
        // Each form must match in both its first word and its word count; anything else ends in
        // the usage error.
        std::function<bool()> met;
        if (a[0] == "heading" && a.size() == 4) {
            const float want = num(1);
            met = [vc, want] {
                const glm::vec3 f = vc->transform().forward();
                // The remainder takes the short way round the circle: heading -5 against a wanted
                // 350 differs by -355, which becomes 5 and passes. DEG may therefore be given as
                // 350 or as -10.
                const float d = std::remainder(glm::degrees(std::atan2(f.x, -f.z)) - want, 360.0f);
                return std::fabs(d) < 12.0f;
            };
        } else if (a[0] == "near" && a.size() == 6) {
            const glm::vec2 at(num(1), num(2));
            const float radius = num(3);
            met = [vc, at, radius] {
                const glm::vec3 p = vc->transform().position();
                // Measured on the ground plane, so height does not matter.
                return glm::distance(glm::vec2(p.x, p.z), at) < radius;
            };
        } else if (a[0] == "speed" && a.size() == 5 && (a[1] == "<" || a[1] == ">")) {
            const float v = num(2);
            const bool below = a[1] == "<";
            // "<" looks at the size of the speed and ">" at its sign too: at -20 both "< 10" and
            // "> 10" are false.
            met = [vc, v, below] { return below ? std::fabs(vc->speed()) < v : vc->speed() > v; };
        } else {
            throw ScenarioError(usage);
        }
        const double limit = ScenarioRunner::number(a.back()), start = r.world().time().time;
        std::string what;
        // Joins the words before "within" for the report: "speed > 30 within 10" gives "speed >
        // 30".
        for (std::size_t i = 0; i + 2 < a.size(); ++i) what += (i ? " " : "") + a[i];
        auto ok = std::make_shared<bool>(false);
        // The condition is tested before the clock, so it may hold at once or on the last check
        // and still count.
        r.waitFor([&r, met, start, limit, ok](long long) { return (*ok = met()) || r.world().time().time - start >= limit; },
                  [&r, ok, what, within = a.back()] {
                      // Captures copies, because it may run some frames after the function that
                      // made it has ended.
                      const auto report = [&r, ok, what, within] {
                          r.expect(*ok, "the bus: " + what + " within " + within + " s", "not so");
                      };
                      // A time-out is reported at once; only a success is followed by the reaction
                      // time.
                      if (!*ok) return report();
                      // At a frame step of 0.02 s this is 15 frames. The condition is not tested
                      // again afterwards, so it may lapse in the meantime without failing the
                      // command.
                      r.runFrames(std::llround(kReaction / r.frameStep), report);
                  });
    });
    runner.addCommand("autopilot", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) throw ScenarioError("usage: autopilot on|off");
        VehicleController* vc = VehicleController::current.get();
        if (!vc) throw ScenarioError("no bus to drive");
        Autopilot& pilot = pilotOf(vc->gameObject());
        if (a[0] == "off") {
            pilot.active = false;
            return;
        }
        // The order of the tags decides before distance does: a far "First Trigger" is chosen over
        // a near "Second Trigger". The command only sets the goal and does not wait for arrival.
        for (const char* tag : {"First Trigger", "Second Trigger", "Third Trigger"})
            if (GameObject* t = nearestTriggerVolume(r.world(), tag, vc->transform().position())) {
                pilot.driveTo(t->transform().position());
                return;
            }
        throw ScenarioError("no trip volume to drive to");
    });
}

}  // namespace cb
