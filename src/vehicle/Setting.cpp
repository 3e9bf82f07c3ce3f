/*
 * Turns clicks on the settings panel into a stored drive preference. Each of the four handlers
 * hands the preference store, the panel itself and a flag to a drivePreferences function, so the
 * handlers keep no state of their own. For the mode, true means steering and false arrows; for the
 * drive side, true means right and false left.
 */
#include "vehicle/Setting.h"

#include "common/DrivePreferences.h"

namespace cb {

CB_REFLECT(Setting) {
    // The name strings repeat the members' mixed capitals exactly, since a lookup by name depends
    // on the spelling.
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
    drivePreferences::chooseSteering(prefs(), *this, true);
    log("steer1q");
}

void Setting::onArrowsModeClick() { drivePreferences::chooseSteering(prefs(), *this, false); }

void Setting::onLeftDriveRadioClick() { drivePreferences::chooseDriveSide(prefs(), *this, false); }

void Setting::onRightDriveRadioClick() { drivePreferences::chooseDriveSide(prefs(), *this, true); }

}  // namespace cb
