#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace cb {

/// A body moved by physics. The physics module reads these settings every step and writes
/// the body's pose back to the transform; moving the transform by hand teleports the body.
class RigidBody : public Component {
    CB_CLASS(RigidBody, Component)
public:
    void onEnable() override;
    enum Constraint : std::uint8_t {
        None = 0,
        FreezePositionX = 1 << 0,
        FreezePositionY = 1 << 1,
        FreezePositionZ = 1 << 2,
        FreezeRotationX = 1 << 3,
        FreezeRotationY = 1 << 4,
        FreezeRotationZ = 1 << 5,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };

    float mass = 1;
    /// Linear drag coefficient: each step the velocity shrinks by drag × dt of itself.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// Off: the body touches nothing, though it moves and is found as before. Read when its
    /// body is made.
    bool detectCollisions = true;

    bool isKinematic() const { return kinematic_; }
    /// Kinematic: moved only by its transform, not pushed by collisions.
    void setKinematic(bool k);
    std::uint8_t constraints() const { return constraints_; }
    void setConstraints(std::uint8_t c);

    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v) { velocity_ = v, velocityChanged_ = true; }
    glm::vec3 angularVelocity() const { return angularVelocity_; }

    /// Bumped whenever a setting changes, so the physics backend knows to re-apply them.
    unsigned revision() const { return revision_; }

    // The physics backend's side.
    void reportMotion(const glm::vec3& v, const glm::vec3& w) { velocity_ = v, angularVelocity_ = w; }
    bool takeVelocityChange() { return std::exchange(velocityChanged_, false); }

private:
    bool kinematic_ = false;
    std::uint8_t constraints_ = None;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool velocityChanged_ = false;
    unsigned revision_ = 0;
};

}  // namespace cb
