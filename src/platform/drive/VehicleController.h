#pragma once
#include "platform/core/Component.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/drive/BusTuning.h"
#include "platform/drive/SteeringFeel.h"
#include "platform/physics/VehicleBody.h"

namespace cb {

/// The bus's driving controller: takes the player's controls (keyboard, gamepad, the
/// on-screen input set, the autopilot) and drives the vehicle; runs the engine sound.
class VehicleController : public Component {
    CB_CLASS(VehicleController, Component)
public:
    enum class Indicator { Off, Left, Right };
    enum class MobileInput { TouchButtons, SteeringWheel };

    /// The vehicle the package treats as the current one (the bus in play).
    static Ref<VehicleController> current;
    /// How the on-screen controls steer: arrow buttons or a steering wheel. Global.
    static MobileInput mobileInputMode;
    static void resetStatics();

    /// Whether the player's controls reach the vehicle.
    bool playerControl = true;
    /// Whether the keyboard and the pad do: the game takes them away while a panel covers
    /// the on-screen pedals, as it covers them for a finger.
    bool keysAndPad = true;
    /// The horn is sounding: walkers ahead clear the way.
    bool horn = false;
    /// Engine sound follows the revs while on; silent while off.
    bool engineAudio = true;
    float minEngineSoundPitch = 0.65f;
    float maxEngineSoundPitch = 1.65f;
    float minEngineSoundVolume = 0.05f;
    float maxEngineSoundVolume = 0.6f;
    /// The engine's loop; its pitch and volume follow the revs within the bounds above.
    Ref<AudioSource> engineSound;
    /// How this vehicle drives: read when its body is made, and by the steering every frame.
    BusTuning tuning;

    bool engineRunning() const { return engineRunning_; }
    /// The engine on/off toggle.
    void toggleEngine() { engineRunning_ = !engineRunning_; }

    /// Speed along the vehicle's heading, km/h (negative backwards).
    float speed() const { return speedKmh_; }
    float rpm() const { return rpm_; }
    /// In reverse gear (the brake held from a standstill).
    bool reversing() const { return reversing_; }
    Indicator indicator() const { return indicator_; }
    void setIndicator(Indicator i) { indicator_ = i; }

    /// Controls from all sources, mixed each frame (0-1; steer -1..1).
    struct Controls {
        float throttle = 0, brake = 0, steer = 0;
        bool handbrake = false;
    };
    /// Controls that the autopilot (or a test) feeds in place of a player.
    Controls autopilot;
    bool autopilotActive = false;
    const Controls& lastControls() const { return last_; }

    /// The lanes of the streets, for keeping a bus that nobody steers in its lane (the scene
    /// supplies them); and whether to.
    LaneFinder laneFinder;
    bool laneKeeping = true;
    /// The turns at the streets' junctions, for taking a bus round one that the keys (or
    /// the on-screen arrows) steer into (the scene supplies them); and whether to.
    TurnFinder turnFinder;
    bool turnAssist = true;

    /// The physics backend's side: what the drive model measured this step.
    void reportDrive(float speedKmh, float rpm, bool reversing = false) {
        speedKmh_ = speedKmh, rpm_ = rpm, reversing_ = reversing;
    }
    void setLastControls(const Controls& c) { last_ = c; }

    /// Mixes the player's controls (keyboard, gamepad, on-screen slots) and the autopilot's
    /// into lastControls(); the drive model applies them at its next step.
    void update() override;
    void awake() override;
    void onEnable() override;
    void onDestroy() override;

    /// The physics side: the bus's raycast vehicle for an object with a controller, driven
    /// by its controls (registered with the physics when a controller is enabled).
    static std::unique_ptr<VehicleBody> makeVehicle(PhysicsWorld& physics, GameObject& o, const Pose& groundPose,
                                                    std::uint64_t userId);

private:
    float steerFor(float keys, float analogue, bool wheelHeld);
    bool engineRunning_ = false;
    SteeringFeel feel_;
    float speedKmh_ = 0;
    float rpm_ = 700;
    bool reversing_ = false;
    Indicator indicator_ = Indicator::Off;
    Controls last_;
    Ref<class OnScreenInput> onScreen_;
};

}  // namespace cb
