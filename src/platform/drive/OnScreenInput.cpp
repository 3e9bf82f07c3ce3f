/*
 * Merges the arrow buttons and the steering wheel into one steering request, worked out afresh at
 * each call.
 */
#include "platform/drive/OnScreenInput.h"

namespace cb {

CB_REFLECT(OnScreenInput) {
    cls.field("accelerator", &OnScreenInput::accelerator);
    cls.field("brake", &OnScreenInput::brake);
    cls.field("steerRight", &OnScreenInput::steerRight);
    cls.field("steerLeft", &OnScreenInput::steerLeft);
    cls.field("handBrake", &OnScreenInput::handBrake);
    cls.field("steeringWheel", &OnScreenInput::steeringWheel);
}

// Both arrows held cancel out to 0.
float OnScreenInput::arrowSteer() const { return (held(steerRight) ? 1.0f : 0.0f) - (held(steerLeft) ? 1.0f : 0.0f); }

float OnScreenInput::wheelSteer() const {
    const SteeringWheel* w = steeringWheel.get();
    return w && w->isActiveAndEnabled() ? w->value : 0.0f;
}

bool OnScreenInput::wheelHeld() const {
    const SteeringWheel* w = steeringWheel.get();
    return w && w->isActiveAndEnabled() && w->held;
}

float OnScreenInput::steer() const {
    // The sources add up: right arrow with the wheel at 0.5 makes 1.5, cut to 1; at -0.5 it makes
    // 0.5.
    const float s = arrowSteer() + wheelSteer();
    return s < -1 ? -1 : (s > 1 ? 1 : s);
}

}  // namespace cb
