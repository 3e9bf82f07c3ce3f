#include "platform/drive/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace cb {

CB_REFLECT(SteeringWheel) { cls.field("value", &SteeringWheel::value); }

void SteeringWheel::drag(float startDegrees, float nowDegrees, float startValue) {
    float d = nowDegrees - startDegrees;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    value = std::clamp(startValue + d / maxAngle, -1.0f, 1.0f);
}

void SteeringWheel::update() {
    held = pressed;
    if (held) return;
    // Springs back to centre within about half a second.
    const float step = time().unscaledDeltaTime * 2.5f;
    value = std::fabs(value) <= step ? 0 : value - std::copysign(step, value);
}

}  // namespace cb
