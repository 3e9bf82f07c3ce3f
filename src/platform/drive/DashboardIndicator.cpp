/*
 * Toggles one side's indicator on a press and repaints the button's icon from the vehicle's state
 * at each update. The two steps meet through the icon's colour, since press() judges on or off by
 * what update() last painted. The static flags are shared by all buttons: press() only raises
 * them, and resetStatics() clears all three.
 */
#include "platform/drive/DashboardIndicator.h"

namespace cb {

bool DashboardIndicator::SoundIsPlaying = false;
bool DashboardIndicator::LeftIndBool = false;
bool DashboardIndicator::RightIndBool = false;

void DashboardIndicator::resetStatics() { SoundIsPlaying = LeftIndBool = RightIndBool = false; }

CB_REFLECT(DashboardIndicator) {
    cls.method("press", &DashboardIndicator::press);
    cls.staticField("SoundIsPlaying", &DashboardIndicator::SoundIsPlaying);
    cls.staticField("LeftIndBool", &DashboardIndicator::LeftIndBool);
    cls.staticField("RightIndBool", &DashboardIndicator::RightIndBool);
    cls.resetStatics(&DashboardIndicator::resetStatics);
}

void DashboardIndicator::press() {
    VehicleController* v = vehicle ? vehicle.get() : VehicleController::current.get();
    if (!v) return;
    using I = VehicleController::Indicator;
    const I side = left ? I::Left : I::Right;
    // With no icon every press counts as one from off, so even switching off raises the flags.
    const bool iconWhite = !icon || icon->color == Color::white();
    v->setIndicator(v->indicator() == side ? I::Off : side);
    if (iconWhite) {
        (left ? LeftIndBool : RightIndBool) = true;
        SoundIsPlaying = true;
    }
}

// The icon is plain white while this side is off, and lit while it is on.
void DashboardIndicator::update() {
    VehicleController* v = vehicle ? vehicle.get() : VehicleController::current.get();
    Image* img = icon.get();
    // Without a vehicle the icon keeps its last colour.
    if (!v || !img) return;
    const auto side = left ? VehicleController::Indicator::Left : VehicleController::Indicator::Right;
    img->color = v->indicator() == side ? onColor : Color::white();
}

}  // namespace cb
