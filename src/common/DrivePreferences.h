#pragma once
#include "common/PrefKeys.h"
#include "common/StoredNumbers.h"
#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"

namespace cb::drivePreferences {

// The drive side and steering mode as the three settings panels store and show them (the
// main menu's, the level's settings panel and GameManager's in-level handlers): each holds
// a "selected" and an "unselected" panel per choice, under the same field names.

/// Stores the drive side (right: 1, left: 0) and marks it chosen.
template <class Panels>
void chooseDriveSide(PreferenceStore& prefs, Panels& p, bool right) {
    prefs.setInt(keys::DriveModeToPlay, right ? 1 : 0);
    p.selectedRightDrivePanel->setActive(right);
    p.unselectedRightDrivePanel->setActive(!right);
    p.unselectedLeftDrivePanel->setActive(right);
    p.selectedLeftDrivePanel->setActive(!right);
}

/// Stores the steering mode (wheel: 1, arrows: 0) and marks it chosen.
template <class Panels>
void chooseSteering(PreferenceStore& prefs, Panels& p, bool wheel) {
    prefs.setInt(keys::SteeringModeToPlay, wheel ? 1 : 0);
    p.selectedArrows->setActive(!wheel);
    p.UnselectedArrows->setActive(wheel);
    p.unSelectedSteering->setActive(!wheel);
    p.selectedSteering->setActive(wheel);
}

/// Shows what is stored (mended first when out of range) through the panel's own handlers.
template <class Panels>
void showStored(World& world, Panels& p) {
    const int drive = stored::read(world, stored::kDriveMode);
    if (drive == 0) p.onLeftDriveRadioClick();
    if (drive == 1) p.onRightDriveRadioClick();
    const int steering = stored::read(world, stored::kSteeringMode);
    if (steering == 1) p.onSteeringModeClick();
    if (steering == 0) p.onArrowsModeClick();
}

}  // namespace cb::drivePreferences
