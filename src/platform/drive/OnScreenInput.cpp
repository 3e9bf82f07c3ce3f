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

float OnScreenInput::steer() const {
    float s = 0;
    if (held(steerRight)) s += 1;
    if (held(steerLeft)) s -= 1;
    if (const SteeringWheel* w = steeringWheel.get(); w && w->isActiveAndEnabled()) s += w->value;
    return s < -1 ? -1 : (s > 1 ? 1 : s);
}

}  // namespace cb
