#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BodyConstraints.h"
#include "platform/physics/BodyDesc.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/Pose.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/StaticBox.h"
#include "platform/physics/TriggerDesc.h"
#include "platform/physics/TriggerEvent.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace cb {

/// Rigid bodies and trigger volumes over Bullet, stepped at a fixed 50 Hz.
///
/// Bodies and volumes are reached by handles; a removed one's handle stays dead. The same
/// sequence of calls gives bitwise the same poses.
///
/// Trigger contacts are found after each step by diffing the overlapping (volume, collider)
/// pairs against the previous step; the caller reads them with takeEvents() after stepping
/// and acts on them then, re-checking ids since a handler may remove things. A volume never
/// reports static scenery, nor the body it is attached to; two volumes that are both fixed in
/// the world never report each other.
///
/// Disabling or removing a body or volume drops its contacts silently: no exit events.
/// Enabling it again inside a volume reports a fresh enter. A contact is reported once per
/// entry.
class PhysicsWorld {
public:
    static constexpr float kFixedStep = 1.0f / 50.0f;
    /// advance() runs at most this many steps per call and drops the rest of a long hitch.
    static constexpr int kMaxStepsPerAdvance = 8;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds dt seconds to the accumulator and runs the whole steps it holds; returns how many.
    int advance(float dt);
    /// Runs one fixed step.
    void step();
    /// Fraction of a step left in the accumulator, for smoothing what is drawn.
    float interpolationAlpha() const;
    std::uint64_t stepCount() const { return steps_; }

    void setGravity(glm::vec3 gravity);

    // Bodies ---------------------------------------------------------------
    BodyHandle addBody(const BodyDesc& desc);
    /// Static scenery from many boxes, grouped by area into a few static bodies (one big
    /// compound costs every moving body a walk over all its boxes, one body per box costs
    /// the broadphase); boxes larger than an area get a body each. Ray hits report each
    /// box's own user id; `userId` is the bodies' own.
    std::vector<BodyHandle> addStaticBoxes(std::span<const StaticBox> boxes, std::uint64_t userId = 0,
                                           float areaSize = 160.0f);
    void removeBody(BodyHandle body);
    bool isAlive(BodyHandle body) const;

    /// A disabled body is out of the simulation: it neither moves nor collides nor triggers.
    void setEnabled(BodyHandle body, bool enabled);
    bool isEnabled(BodyHandle body) const;

    /// Kinematic: moved only by setPose/moveKinematic, never pushed. Back to dynamic it
    /// resumes from where it is with zero velocity. No effect on static bodies.
    void setKinematic(BodyHandle body, bool kinematic);
    bool isKinematic(BodyHandle body) const;
    bool isStatic(BodyHandle body) const;

    float mass(BodyHandle body) const;
    /// No effect on static bodies.
    void setMass(BodyHandle body, float mass);
    void setUseGravity(BodyHandle body, bool useGravity);
    void setLinearDrag(BodyHandle body, float drag);
    float linearDrag(BodyHandle body) const;
    void setAngularDrag(BodyHandle body, float drag);
    /// Freezing an axis also zeroes the velocity along or about it.
    void setConstraints(BodyHandle body, BodyConstraints constraints);
    BodyConstraints constraints(BodyHandle body) const;
    std::uint64_t userId(BodyHandle body) const;

    Pose pose(BodyHandle body) const;
    /// Teleports the body; a kinematic body gets no velocity from the jump.
    void setPose(BodyHandle body, const Pose& pose);
    /// Moves a kinematic body to `pose` over the next step, so it shoves what it meets.
    void moveKinematic(BodyHandle body, const Pose& pose);
    glm::vec3 linearVelocity(BodyHandle body) const;
    void setLinearVelocity(BodyHandle body, glm::vec3 velocity);
    glm::vec3 angularVelocity(BodyHandle body) const;
    void setAngularVelocity(BodyHandle body, glm::vec3 velocity);
    void applyImpulse(BodyHandle body, glm::vec3 impulse);

    // Trigger volumes ------------------------------------------------------
    TriggerHandle addTrigger(const TriggerDesc& desc);
    void removeTrigger(TriggerHandle trigger);
    bool isAlive(TriggerHandle trigger) const;
    void setEnabled(TriggerHandle trigger, bool enabled);
    bool isEnabled(TriggerHandle trigger) const;
    /// World pose of an unattached volume, or the offset from its body for an attached one.
    void setPose(TriggerHandle trigger, const Pose& pose);
    Pose pose(TriggerHandle trigger) const;
    std::uint64_t userId(TriggerHandle trigger) const;

    /// Enter and exit events of the steps run since the last call, in order.
    std::vector<TriggerEvent> takeEvents();

    // Queries --------------------------------------------------------------
    std::optional<RayHit> raycast(glm::vec3 from, glm::vec3 to, RayFilter filter = RayFilter::Solid,
                                  BodyHandle ignore = {}) const;

    /// Runs before every step, after drag; for controllers that set forces or velocities.
    int addPreStepHook(std::function<void(float dt)> hook);
    void removePreStepHook(int id);

    /// For platform packages built on Bullet (the raycast vehicle); null for dead handles.
    btDiscreteDynamicsWorld& bulletWorld();
    btRigidBody* bulletBody(BodyHandle body) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double accumulator_ = 0.0;
    std::uint64_t steps_ = 0;
};

}  // namespace cb
