#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/Pose.h"

namespace cb {

class GameObject;
class PhysicsWorld;

/// A body that a package above physics moves itself (a vehicle on its wheels). Physics makes
/// it through the factory that package registers, keeps it in step with its object, and
/// lets it take its controls before every step and report its drive after.
class VehicleBody {
public:
    virtual ~VehicleBody() = default;
    /// Its chassis: an ordinary body of the world, which the object's RigidBody settings reach.
    virtual BodyHandle body() const = 0;
    /// Where it stands on the ground; setPose() puts it there at rest.
    virtual Pose pose() const = 0;
    virtual void setPose(const Pose& groundPose) = 0;
    /// Before a step: the object's controls.
    virtual void takeControls(GameObject& o) = 0;
    /// After a step: how it went, told to the object; `held` while its body is kinematic.
    virtual void report(GameObject& o, bool held) = 0;
};

/// The vehicle body of an object with a RigidBody, or null when the object is no vehicle.
using VehicleFactory =
    std::function<std::unique_ptr<VehicleBody>(PhysicsWorld&, GameObject&, const Pose& groundPose, std::uint64_t userId)>;

}  // namespace cb
