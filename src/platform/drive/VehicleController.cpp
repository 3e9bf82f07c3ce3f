#include "platform/drive/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/drive/BusTuning.h"
#include "platform/drive/BusVehicle.h"
#include "platform/drive/OnScreenInput.h"
#include "platform/physics/PhysicsSystem.h"

namespace cb {

Ref<VehicleController> VehicleController::current;
VehicleController::MobileInput VehicleController::mobileInputMode = MobileInput::TouchButtons;

void VehicleController::resetStatics() {
    current.reset();
    mobileInputMode = MobileInput::TouchButtons;
}

CB_REFLECT(VehicleController) {
    cls.field("playerControl", &VehicleController::playerControl);
    cls.field("engineAudio", &VehicleController::engineAudio);
    cls.field("minEngineSoundPitch", &VehicleController::minEngineSoundPitch);
    cls.field("maxEngineSoundPitch", &VehicleController::maxEngineSoundPitch);
    cls.field("minEngineSoundVolume", &VehicleController::minEngineSoundVolume);
    cls.field("maxEngineSoundVolume", &VehicleController::maxEngineSoundVolume);
    cls.property("engineRunning", &VehicleController::engineRunning);
    cls.property("speed", &VehicleController::speed);
    cls.property("reversing", &VehicleController::reversing);
    cls.property("indicator", &VehicleController::indicator);
    cls.method("toggleEngine", &VehicleController::toggleEngine);
    cls.staticField("mobileInputMode", &VehicleController::mobileInputMode);
    cls.resetStatics(&VehicleController::resetStatics);
}

namespace {

// The bus's raycast vehicle as the physics steps it, fed and read through its controller.
class ControlledVehicle : public VehicleBody {
public:
    ControlledVehicle(PhysicsWorld& physics, const BusTuning& tuning, const Pose& groundPose, std::uint64_t userId)
        : bus_(physics, tuning, groundPose, userId) {}
    BodyHandle body() const override { return bus_.body(); }
    Pose pose() const override { return bus_.pose(); }
    void setPose(const Pose& groundPose) override { bus_.setPose(groundPose); }
    void takeControls(GameObject& o) override {
        const auto* vc = o.getComponent<VehicleController>();
        if (!vc) return;
        const auto& c = vc->lastControls();
        VehicleInput in;
        in.throttle = vc->engineRunning() ? c.throttle : 0;
        in.brake = c.brake;
        in.steer = c.steer;
        in.handBrake = c.handbrake;
        bus_.setInput(in);
    }
    void report(GameObject& o, bool held) override {
        auto* vc = o.getComponent<VehicleController>();
        if (!vc) return;
        // A vehicle held still (frozen at a stop) reads as standing, not as it was going.
        if (held)
            vc->reportDrive(0.0f, vc->rpm());
        else
            vc->reportDrive(bus_.speedKmh(), bus_.engineRpm(), bus_.isReversing());
    }

private:
    BusVehicle bus_;
};

}  // namespace

std::unique_ptr<VehicleBody> VehicleController::makeVehicle(PhysicsWorld& physics, GameObject& o, const Pose& groundPose,
                                                            std::uint64_t userId) {
    const auto* vc = o.getComponent<VehicleController>();
    if (!vc) return nullptr;
    return std::make_unique<ControlledVehicle>(physics, vc->tuning, groundPose, userId);
}

// The last vehicle to wake is the current one; each gameplay scene has one bus in play.
void VehicleController::awake() { current = this; }

void VehicleController::onEnable() {
    if (auto* p = world().module<PhysicsSystem>()) {
        p->setVehicleFactory(&VehicleController::makeVehicle);
        p->touch(gameObject());
    }
}

void VehicleController::update() {
    Controls c;
    if (playerControl) {
        const Input& in = world().input();
        // Keys and the on-screen arrows are shaped for a bus; a stick and the wheel are not.
        float keys = 0, analogue = 0;
        bool wheelHeld = false;
        if (keysAndPad) {
            c.throttle = in.actionValue(Action::Throttle);
            c.brake = in.actionValue(Action::Brake);
            keys = in.actionValue(Action::SteerRight) - in.actionValue(Action::SteerLeft);
            analogue = in.steerAxis;
            c.handbrake = in.action(Action::Handbrake);
        }
        if (!onScreen_) onScreen_ = world().findComponent<OnScreenInput>();
        if (const OnScreenInput* s = onScreen_.get(); s && s->isActiveAndEnabled()) {
            c.throttle = std::max(c.throttle, s->throttle());
            c.brake = std::max(c.brake, s->brakeAmount());
            keys += s->arrowSteer();
            analogue += s->wheelSteer();
            wheelHeld = s->wheelHeld();
            c.handbrake = c.handbrake || s->handBrakeHeld();
        }
        c.steer = steerFor(keys, analogue, wheelHeld);
        // Into a turn the keys take, no faster than the corner allows: held on, the throttle
        // would carry the bus out wide.
        if (const float limit = feel_.turnSpeed(); limit > 0) {
            const float v = speedKmh_ / 3.6f;
            c.throttle = std::min(c.throttle, std::clamp((limit - v) / 1.5f, 0.0f, 1.0f));
            c.brake = std::max(c.brake, std::clamp((v - limit - 0.5f) / 2.5f, 0.0f, 1.0f));
        }
        // The autopilot drives with the player's controls, so it too needs control.
        if (autopilotActive) {
            c.throttle = std::max(c.throttle, autopilot.throttle);
            c.brake = std::max(c.brake, autopilot.brake);
            c.steer += autopilot.steer;
            c.handbrake = c.handbrake || autopilot.handbrake;
        }
    }
    c.steer = std::clamp(c.steer, -1.0f, 1.0f);
    last_ = c;

    if (AudioSource* s = engineSound.get()) {
        const float revs = std::clamp((rpm_ - 700.0f) / 1600.0f, 0.0f, 1.0f);
        const bool audible = engineAudio && engineRunning_;
        s->pitch = minEngineSoundPitch + (maxEngineSoundPitch - minEngineSoundPitch) * revs;
        const float load = std::max(revs, c.throttle * 0.5f);
        s->volume = audible ? minEngineSoundVolume + (maxEngineSoundVolume - minEngineSoundVolume) * load : 0.0f;
        if (!s->isPlaying() && s->clip) {
            s->loop = true;
            s->play();
        }
    }
}

float VehicleController::steerFor(float keys, float analogue, bool wheelHeld) {
    const BusTuning& tune = tuning;
    const float dt = time().deltaTime;
    const float v = speedKmh_ / 3.6f;
    float shaped = feel_.digital(keys, v, dt, tune);
    glm::vec2 heading(transform().forward().x, transform().forward().z);
    heading = glm::length(heading) > 1e-4f ? glm::normalize(heading) : glm::vec2(0, -1);
    const glm::vec2 at(transform().position().x, transform().position().z);
    // A key held into a turn at a junction: round the corner on the turn's lane.
    const bool keysOnly = std::fabs(analogue) < 0.05f && !wheelHeld && !autopilotActive && !reversing_;
    if (const auto turn = feel_.turning(turnFinder, turnAssist && keysOnly ? keys : 0.0f, at, heading, v, dt, tune,
                                        turnAssist && laneKeeping && keysOnly && keys == 0))
        shaped = *turn;
    // Nobody steering (and no autopilot): the bus keeps to its lane through the streets' small
    // bends at junctions, where it would otherwise run on into the kerb.
    const bool free = keys == 0 && std::fabs(shaped) < 0.02f && keysOnly;
    return shaped + analogue + feel_.laneKeeping(laneFinder, laneKeeping && free, at, heading, v, dt, tune);
}

void VehicleController::onDestroy() {
    if (current.get() == this) current.reset();
}

}  // namespace cb
