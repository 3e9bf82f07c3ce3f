#include "platform/drive/FollowCamera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace cb {

CB_REFLECT(FollowCamera) {
    cls.field("targetVehicle", &FollowCamera::targetVehicle);
    cls.field("distance", &FollowCamera::distance);
    cls.field("height", &FollowCamera::height);
}

glm::vec3 FollowCamera::desiredPosition() const {
    const Transform& t = targetVehicle->transform();
    glm::vec3 back = -t.forward();
    back.y = 0;
    if (glm::length(back) < 1e-3f) back = {0, 0, 1};
    back = glm::normalize(back);
    const glm::vec3 want = t.position() + back * distance + glm::vec3(0, height, 0);
    // Pulled in front of any building between the bus and where the camera would be.
    if (auto* physics = world().module<PhysicsSystem>()) {
        const glm::vec3 from = t.position() + glm::vec3(0, height * 0.6f, 0);
        if (auto hit = physics->physics().raycast(from, want, RayFilter::StaticOnly)) {
            const glm::vec3 dir = glm::normalize(want - from);
            return from + dir * std::max(0.0f, hit->distance - 0.6f);
        }
    }
    return want;
}

void FollowCamera::snap() {
    if (!targetVehicle) return;
    transform().setPosition(desiredPosition());
    placed_ = true;
    lateUpdate();
}

void FollowCamera::lateUpdate() {
    if (!targetVehicle) return;
    const glm::vec3 want = desiredPosition();
    Transform& me = transform();
    const float dt = time().unscaledDeltaTime;
    if (!placed_ || glm::distance(me.position(), want) > 60) {
        me.setPosition(want);
        placed_ = true;
    } else {
        const float k = 1.0f - std::exp(-stiffness * dt);
        me.setPosition(me.position() + (want - me.position()) * k);
    }
    const Transform& t = targetVehicle->transform();
    const glm::vec3 focus = t.position() + t.forward() * lookAhead + glm::vec3(0, 1.8f, 0);
    const glm::vec3 dir = focus - me.position();
    if (glm::length(dir) < 1e-3f) return;
    // Look along dir: the camera looks down its -z.
    const glm::mat4 look = glm::inverse(glm::lookAt(me.position(), focus, glm::vec3(0, 1, 0)));
    me.setRotation(glm::quat_cast(glm::mat3(look)));
}

}  // namespace cb
