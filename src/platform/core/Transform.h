#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cb {

class GameObject;

/// Position, rotation and scale relative to the parent object. Euler angles are in degrees,
/// applied as roll (z), then pitch (x), then yaw (y); y is up.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1.0f};

    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // -z is forward, as the camera looks
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;

    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

private:
    GameObject& owner_;
};

}  // namespace cb
