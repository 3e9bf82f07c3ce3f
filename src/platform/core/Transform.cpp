/*
 * Turns local position, rotation and scale into world values and back by climbing the chain of
 * parent objects. Nothing is cached: each world getter walks to the root again, so a moved parent
 * shows at once in its children. World setters undo the parent's part and store only the local
 * value.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/GameObject.h"

namespace cb {

namespace {
const Transform* parentOf(const GameObject& o) {
    GameObject* p = o.parent();
    return p ? &p->transform() : nullptr;
}
// Brings an angle into 0 up to but not including 360. fmod keeps the sign, so -30 becomes 330; a
// tiny negative such as -0.0001 would land at 359.9999 and is snapped to 0.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9995f) a = 0;
    return a;
}
}  // namespace

// The rightmost factor acts first: roll, then pitch, then yaw. toEuler() must extract in the same
// order.
glm::quat Transform::fromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// The same rotation can come back as other angles: a pitch of 100 alone returns as pitch 80 with
// yaw and roll 180.
glm::vec3 Transform::toEuler(const glm::quat& q) {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { localRotation = fromEuler(d); }

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorld() const {
    const Transform* p = parentOf(owner_);
    return p ? p->localToWorld() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parentOf(owner_);
    return p ? glm::vec3(p->localToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

// With an unturned, unscaled parent at x = 10, a world x of 12 is stored as local x = 2.
void Transform::setPosition(const glm::vec3& pos) {
    const Transform* p = parentOf(owner_);
    localPosition = p ? glm::vec3(glm::inverse(p->localToWorld()) * glm::vec4(pos, 1.0f)) : pos;
}

glm::quat Transform::rotation() const {
    const Transform* p = parentOf(owner_);
    return p ? p->rotation() * localRotation : localRotation;
}

// Parent yaw 90 and wanted world yaw 90 leave the local rotation at identity.
void Transform::setRotation(const glm::quat& q) {
    const Transform* p = parentOf(owner_);
    localRotation = p ? glm::inverse(p->rotation()) * q : q;
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(fromEuler(d)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, -1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

}  // namespace cb
