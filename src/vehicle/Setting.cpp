#include "vehicle/Setting.h"

#include "platform/core/PreferenceStore.h"
#include "shell/PrefKeys.h"

namespace cb {

CB_REFLECT(Setting) {
    cls.field("selectedArrows", &Setting::selectedArrows);
    cls.field("UnselectedArrows", &Setting::UnselectedArrows);
    cls.field("unSelectedSteering", &Setting::unSelectedSteering);
    cls.field("selectedSteering", &Setting::selectedSteering);
    cls.field("selectedRightDrivePanel", &Setting::selectedRightDrivePanel);
    cls.field("unselectedRightDrivePanel", &Setting::unselectedRightDrivePanel);
    cls.field("selectedLeftDrivePanel", &Setting::selectedLeftDrivePanel);
    cls.field("unselectedLeftDrivePanel", &Setting::unselectedLeftDrivePanel);
    cls.method("onSteeringModeClick", &Setting::onSteeringModeClick);
    cls.method("onArrowsModeClick", &Setting::onArrowsModeClick);
    cls.method("onLeftDriveRadioClick", &Setting::onLeftDriveRadioClick);
    cls.method("onRightDriveRadioClick", &Setting::onRightDriveRadioClick);
}

void Setting::onSteeringModeClick() {
    prefs().setInt(keys::SteeringModeToPlay, 1);
    selectedArrows->setActive(false);
    UnselectedArrows->setActive(true);
    unSelectedSteering->setActive(false);
    selectedSteering->setActive(true);
    log("steer1q");
}

void Setting::onArrowsModeClick() {
    prefs().setInt(keys::SteeringModeToPlay, 0);
    selectedArrows->setActive(true);
    UnselectedArrows->setActive(false);
    unSelectedSteering->setActive(true);
    selectedSteering->setActive(false);
}

void Setting::onLeftDriveRadioClick() {
    prefs().setInt(keys::DriveModeToPlay, 0);
    selectedRightDrivePanel->setActive(false);
    unselectedRightDrivePanel->setActive(true);
    unselectedLeftDrivePanel->setActive(false);
    selectedLeftDrivePanel->setActive(true);
}

void Setting::onRightDriveRadioClick() {
    prefs().setInt(keys::DriveModeToPlay, 1);
    selectedRightDrivePanel->setActive(true);
    unselectedRightDrivePanel->setActive(false);
    unselectedLeftDrivePanel->setActive(true);
    selectedLeftDrivePanel->setActive(false);
}

}  // namespace cb
