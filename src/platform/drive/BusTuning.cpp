/*
 * Interpolates the steering lock linearly over speed, flat beyond topSpeed.
 */
#include "platform/drive/BusTuning.h"

#include <algorithm>
#include <cmath>

namespace cb {

float BusTuning::lockAt(float speed) const {
    const float share = std::clamp(std::fabs(speed) / (topSpeed / 3.6f), 0.0f, 1.0f);
    // With the defaults, 30 km/h gives 35 - 26 * 0.5 = 22 degrees.
    return maxSteer + (steerAtTopSpeed - maxSteer) * share;
}

}  // namespace cb
