#pragma once

namespace cb::models {

/// How a bus compares with the others, each 0 to 1, for the garage's three bars.
struct BusRatings {
    float acceleration = 0.0f;
    float handling = 0.0f;
    float braking = 0.0f;
};

}  // namespace cb::models
