#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace cb {
class GameObject;
}

namespace cb::models {

/// Walks the waiting passenger to `target` (the bus's door) while the Animator on the same
/// object has "Walk To Enter Car" set, turning to face the way it goes. Moves over the ground
/// only: the passenger keeps its height. Stops `stopDistance` short of the target.
class WalkToTarget : public Component {
    CB_CLASS(WalkToTarget, Component)
public:
    Ref<GameObject> target;
    float speed = 1.4f;         // metres a second, a steady walk
    float stopDistance = 0.3f;  // metres
    float turnRate = 540;       // degrees a second

    bool walking() const { return walking_; }
    bool arrived() const { return arrived_; }

    void start() override;
    void update() override;

private:
    float yaw_ = 0;  // degrees about +y; 0 faces -z
    bool walking_ = false;
    bool arrived_ = false;
};

}  // namespace cb::models
