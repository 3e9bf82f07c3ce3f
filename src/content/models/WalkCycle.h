#pragma once
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace cb {
class GameObject;
}

namespace cb::models {

/// Swings a person's legs and arms in step with how far the person moved this frame within
/// its parent, so anything that moves it (a walk to the bus, the crowd) animates it while a
/// rider carried along by its parent stands still. Limbs not set are found
/// by their names ("Leg L", "Leg R", "Arm L", "Arm R") among the object's children.
class WalkCycle : public Component {
    CB_CLASS(WalkCycle, Component)
public:
    Ref<GameObject> leftLeg, rightLeg, leftArm, rightArm;
    float stride = 1.3f;      // metres per full cycle (two steps)
    float swingAngle = 30;    // degrees at the hip

    /// Current hip angle of the left leg, degrees (0 standing).
    float legAngle() const { return legAngle_; }

    void start() override;
    void lateUpdate() override;

private:
    std::array<glm::quat, 4> rest_{};
    glm::vec3 last_{0.0f};
    bool hasLast_ = false;
    float phase_ = 0, weight_ = 0, legAngle_ = 0;
};

}  // namespace cb::models
