// The driving-control layouts and the in-level settings of drive side and steering mode.
#include <string>

#include "common/DrivePreferences.h"
#include "common/PrefKeys.h"
#include "common/Required.h"
#include "common/StoredNumbers.h"
#include "level/GameManager.h"
#include "platform/core/PreferenceStore.h"
#include "platform/drive/OnScreenInput.h"
#include "platform/drive/SteeringWheel.h"
#include "platform/drive/VehicleController.h"
#include "platform/ui/Button.h"

namespace cb {

// Shows the one layout that matches the stored drive side and steering mode, and points the
// canvas's on-screen input at that layout's controls. It can be called again after a choice
// changes: all four layouts are hidden first, so the previous one doesn't stay up beside the new
// one.
void GameManager::checkDrivingModePreference() {
    controllableButtonsLeft->setActive(false);
    controllableButtonsRight->setActive(false);
    steeringModeLeft->setActive(false);
    steeringModeRight->setActive(false);

    // d picks the side (0 left, 1 right) and s the mode (0 arrows, 1 wheel). With any other value
    // no branch below runs: all layouts stay hidden, and the input mode and slots keep their
    // earlier values.
    const int d = stored::read(world(), stored::kDriveMode);
    const int s = stored::read(world(), stored::kSteeringMode);
    auto button = [this](int i) -> Button* {
        return &required<Button>(*controllableButtonsToAssign[i], "button");
    };
    auto wheel = [this](int i) -> SteeringWheel* {
        return &required<SteeringWheel>(*controllableButtonsToAssign[i], "steering wheel");
    };
    // Arrow layouts fill the two arrow slots, wheel layouts the wheel slot; first entry of
    // the layout's run in controllableButtonsToAssign.
    auto arrows = [&](GameObject& layout, int first) {
        // Only the slots of this kind are written; the steering wheel slot keeps what it had, so
        // the input mode has to be set along with them.
        layout.setActive(true);
        VehicleController::mobileInputMode = VehicleController::MobileInput::TouchButtons;
        OnScreenInput& in = required<OnScreenInput>(*canvas, "on-screen input");
        in.accelerator = button(first);
        in.brake = button(first + 1);
        in.steerRight = button(first + 2);
        in.steerLeft = button(first + 3);
        in.handBrake = button(first + 4);
    };
    auto steering = [&](GameObject& layout, int first) {
        layout.setActive(true);
        VehicleController::mobileInputMode = VehicleController::MobileInput::SteeringWheel;
        OnScreenInput& in = required<OnScreenInput>(*canvas, "on-screen input");
        in.accelerator = button(first);
        in.brake = button(first + 1);
        in.steeringWheel = wheel(first + 2);
        in.handBrake = button(first + 3);
    };
    // The runs lie end to end in the array: five entries for each arrow layout, four for each
    // wheel layout. For d = 1 and s = 1 the accelerator is entry 14, the brake 15, the wheel 16
    // and the hand brake 17. Reordering the array means changing these starts.
    if (d == 0 && s == 0) arrows(*controllableButtonsLeft, 0);
    if (d == 1 && s == 0) arrows(*controllableButtonsRight, 5);
    if (d == 0 && s == 1) steering(*steeringModeLeft, 10);
    if (d == 1 && s == 1) steering(*steeringModeRight, 14);
}

void GameManager::SettingsDrivingPreference() { drivePreferences::showStored(world(), *this); }

void GameManager::onLeftDriveRadioClick() { drivePreferences::chooseDriveSide(prefs(), *this, false); }

void GameManager::onRightDriveRadioClick() { drivePreferences::chooseDriveSide(prefs(), *this, true); }

void GameManager::onSteeringModeClick() {
    log("steer1");
    drivePreferences::chooseSteering(prefs(), *this, true);
    log("steer2ds  " + std::to_string(prefs().getInt(keys::SteeringModeToPlay)));
    log("steer1q");
}

void GameManager::onArrowsModeClick() {
    log("steer2");
    drivePreferences::chooseSteering(prefs(), *this, false);
    log("steer2wws  " + std::to_string(prefs().getInt(keys::SteeringModeToPlay)));
}

}  // namespace cb
