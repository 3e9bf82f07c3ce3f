#pragma once
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/drive/VehicleController.h"

namespace cb {

/// A smooth chase view behind the target vehicle that does not clip into buildings.
class FollowCamera : public Component {
    CB_CLASS(FollowCamera, Component)
public:
    Ref<VehicleController> targetVehicle;
    float distance = 16;
    float height = 6.5f;
    float lookAhead = 4;
    float stiffness = 4;  // how fast the camera catches up, per second

    void lateUpdate() override;
    /// Puts the camera at its resting place behind the target at once (after a teleport).
    void snap();

private:
    glm::vec3 desiredPosition() const;
    bool placed_ = false;
};

}  // namespace cb
