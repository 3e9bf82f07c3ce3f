#include "platform/drive/VehicleController.h"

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
    cls.property("indicator", &VehicleController::indicator);
    cls.method("toggleEngine", &VehicleController::toggleEngine);
    cls.staticField("mobileInputMode", &VehicleController::mobileInputMode);
    cls.resetStatics(&VehicleController::resetStatics);
}

// The last vehicle to wake is the current one; each gameplay scene has one bus in play.
void VehicleController::awake() { current = this; }

void VehicleController::onDestroy() {
    if (current.get() == this) current.reset();
}

}  // namespace cb
