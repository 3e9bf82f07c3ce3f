#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace cb {
class Animator;
}

namespace cb::models {

/// Opens a door leaf while the Animator on its object (or the nearest parent) has
/// "Open Car Door" set, and closes it when cleared. The leaf turns by `openAngle` degrees about
/// its own hinge and moves by the slide offsets: a plug door steps out in the first third of
/// the travel and slides along the body over the whole of it.
class DoorSwing : public Component {
    CB_CLASS(DoorSwing, Component)
public:
    float openAngle = 84;
    float slideOut = 0;   // along the parent's x
    float slideBack = 0;  // along the parent's z
    float openTime = 1;   // seconds for a full swing

    /// 0 shut, 1 fully open.
    float openAmount() const { return amount_; }

    void start() override;
    void update() override;

private:
    Animator* findAnimator() const;
    void apply();

    glm::vec3 closedPosition_{0.0f};
    glm::quat closedRotation_{1, 0, 0, 0};
    float amount_ = 0;
};

}  // namespace cb::models
