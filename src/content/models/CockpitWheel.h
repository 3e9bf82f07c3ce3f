#pragma once
#include "platform/core/Component.h"

namespace cb::models {

/// The bus's own steering wheel: tilted towards the driver and turned with the steering
/// that the bus's controller (on a parent) applies.
class CockpitWheel : public Component {
    CB_CLASS(CockpitWheel, Component)
public:
    float tilt = 55;      // degrees about x
    float maxTurn = 200;  // degrees of wheel at full lock

    void update() override;

private:
    float turn_ = 0;
};

}  // namespace cb::models
