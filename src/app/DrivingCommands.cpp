#include "app/DrivingCommands.h"

#include <cmath>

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
        for (auto* c : o->getComponents<Collider>()) trigger |= c->isTrigger;
        if (!trigger) continue;
        const float d = glm::distance(o->transform().position(), from);
        if (d < bestD) bestD = d, best = o;
    }
    return best;
}

bool insideTriggerVolume(const GameObject& volume, glm::vec3 p) {
    for (auto* c : volume.getComponents<Collider>()) {
        if (!c->isTrigger) continue;
        const glm::vec3 local = glm::inverse(volume.transform().rotation()) *
                                (p - volume.transform().position() - c->center);
        const glm::vec3 half = 0.5f * c->size;
        if (std::fabs(local.x) <= half.x && std::fabs(local.z) <= half.z) return true;
    }
    return false;
}

namespace {

Autopilot& pilotOf(GameObject& bus) {
    if (auto* a = bus.getComponent<Autopilot>()) return *a;
    return bus.addComponent<Autopilot>();
}

}  // namespace

void addDrivingCommands(ScenarioRunner& runner) {
    runner.addCommand("drive-to", [](ScenarioRunner& r, const ScenarioRunner::Args& a) {
        if (a.size() != 1 && a.size() != 2) throw ScenarioError("usage: drive-to \"TAG\" [TIMEOUT]");
        VehicleController* vc = VehicleController::current.get();
        if (!vc) throw ScenarioError("no bus to drive");
        GameObject& bus = vc->gameObject();
        GameObject* target = nearestTriggerVolume(r.world(), a[0], bus.transform().position());
        if (!target) throw ScenarioError("no active trigger volume tagged \"" + a[0] + "\"");
        const double timeout = a.size() == 2 ? ScenarioRunner::number(a[1]) : 150.0;
        if (timeout < 0 || timeout > r.limits.maxRunSeconds)
            throw ScenarioError("drive-to: the time-out must be 0 to " + std::to_string(static_cast<long long>(r.limits.maxRunSeconds)) + " seconds");
        Ref<GameObject> volume(target);
        Autopilot& pilot = pilotOf(bus);
        pilot.driveTo(target->transform().position());
        const double start = r.world().time().time;
        bool reached = false;
        // Frames count too: paused, game time stands still.
        for (long long frames = 0; r.world().time().time - start < timeout && frames < r.limits.maxFrames; ++frames) {
            r.runFrames(1);
            GameObject* v = volume.get();
            // Reached: standing in the volume, or the game took the volume away or froze the
            // bus on arrival.
            const bool in = v && insideTriggerVolume(*v, bus.transform().position());
            const auto* rb = bus.getComponent<RigidBody>();
            const bool held = rb && (rb->isKinematic() || rb->constraints() == RigidBody::FreezeAll);
            const bool frozenThere = held && v &&
                                     glm::distance(v->transform().position(), bus.transform().position()) < 25.0f;
            if (!v || !v->activeInHierarchy() || frozenThere || (in && std::fabs(vc->speed()) < 1.0f)) {
                reached = true;
                break;
            }
        }
        pilot.active = false;
        r.expect(reached, "the bus at \"" + a[0] + "\" within " + std::to_string(static_cast<int>(timeout)) + " s",
                 "not reached; the bus is " + std::to_string(static_cast<int>(pilot.remaining())) + " m short");
    });
    runner.addCommand("place-bus", [](ScenarioRunner&, const ScenarioRunner::Args& a) {
        if (a.size() != 4) throw ScenarioError("usage: place-bus X Y Z YAW");
        VehicleController* vc = VehicleController::current.get();
        if (!vc) throw ScenarioError("no bus to place");
        GameObject& bus = vc->gameObject();
        // The physics module takes a moved transform as a jump of the body.
        bus.transform().setPosition({ScenarioRunner::floatNumber(a[0]), ScenarioRunner::floatNumber(a[1]),
                                     ScenarioRunner::floatNumber(a[2])});
        bus.transform().setEulerAngles({0.0f, ScenarioRunner::floatNumber(a[3]), 0.0f});
        if (auto* rb = bus.getComponent<RigidBody>()) rb->setVelocity(glm::vec3(0.0f));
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
        for (const char* tag : {"First Trigger", "Second Trigger", "Third Trigger"})
            if (GameObject* t = nearestTriggerVolume(r.world(), tag, vc->transform().position())) {
                pilot.driveTo(t->transform().position());
                return;
            }
        throw ScenarioError("no trip volume to drive to");
    });
}

}  // namespace cb
