#include "platform/drive/SteeringWheel.h"

#include <cmath>

#include "platform/core/Time.h"

namespace cb {

CB_REFLECT(SteeringWheel) { cls.field("value", &SteeringWheel::value); }

void SteeringWheel::update() {
    if (held) return;
    // Springs back to centre within about half a second.
    const float step = time().unscaledDeltaTime * 2.5f;
    value = std::fabs(value) <= step ? 0 : value - std::copysign(step, value);
}

}  // namespace cb
