/*
 * Redraws the speed text, the dial and the two gear letters from the current vehicle on every
 * update. With no current vehicle it shows 0, an empty dial and both letters dim.
 */
#include "vehicle/Speedometer.h"

#include <cmath>
#include <string>

#include "platform/drive/VehicleController.h"

namespace cb {

CB_REFLECT(Speedometer) {
    cls.field("speedText", &Speedometer::speedText);
    cls.field("dial", &Speedometer::dial);
    cls.field("driveGear", &Speedometer::driveGear);
    cls.field("reverseGear", &Speedometer::reverseGear);
    cls.field("fullScale", &Speedometer::fullScale);
}

void Speedometer::update() {
    const VehicleController* vc = VehicleController::current.get();
    const float kmh = vc ? std::fabs(vc->speed()) : 0.0f;
    // Below walking pace the bus reads as standing: no flicker between 0 and 1 at rest.
    const long shown = kmh < 0.8f ? 0 : std::lround(kmh);
    if (speedText) speedText->text = std::to_string(shown);
    // The dial takes the unrounded speed: 40 km/h of 80 fills half. A fullScale of zero or less
    // empties it instead of dividing by zero.
    if (dial) dial->setFillAmount(fullScale > 0 ? kmh / fullScale : 0.0f);
    const bool running = vc && vc->engineRunning();
    const bool reverse = vc && vc->reversing();
    if (driveGear) driveGear->color = running && !reverse ? litGear : dimGear;
    if (reverseGear) reverseGear->color = running && reverse ? litReverse : dimGear;
}

}  // namespace cb
