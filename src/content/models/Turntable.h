#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace cb::models {

/// Turns its object slowly about the vertical axis: the garage's display stand.
class Turntable : public Component {
    CB_CLASS(Turntable, Component)
public:
    float degreesPerSecond = 18;

    /// Degrees turned since the first frame.
    float angle() const { return angle_; }

    void start() override;
    void update() override;

private:
    glm::quat base_{1, 0, 0, 0};
    float angle_ = 0;
};

}  // namespace cb::models
