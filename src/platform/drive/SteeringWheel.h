#pragma once
#include "platform/core/Component.h"

namespace cb {

/// An on-screen steering wheel turned by dragging; springs back when let go.
class SteeringWheel : public Component {
    CB_CLASS(SteeringWheel, Component)
public:
    /// -1 full left .. 1 full right.
    float value = 0;
    bool held = false;
    float maxAngle = 270;  // degrees of wheel turn at full lock
    void update() override;
};

}  // namespace cb
