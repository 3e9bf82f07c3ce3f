#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Module.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Pose.h"
#include "platform/physics/VehicleBody.h"

namespace cb {

class GameObject;

/// Runs the scene's physics: bodies for objects with a RigidBody (shaped by their solid
/// colliders), static bodies for solid colliders and static boxes elsewhere, trigger volumes
/// for trigger colliders (following the body of the nearest parent that has one), a vehicle
/// body for an object with a RigidBody that the registered vehicle factory claims. Each fixed
/// step it applies the components' settings, teleports what game code moved, steps, writes
/// poses back and tells both objects of every trigger contact that began or ended,
/// re-checking them between calls.
class PhysicsSystem : public Module {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    /// A physics component's object changed state (enabled, disabled, added).
    void touch(GameObject& o);
    void fixedStep(World& world, float dt) override;
    void sceneUnloading(World& world) override;

    PhysicsWorld& physics() { return physics_; }
    /// How the vehicles of the scene are made; the package that drives them registers it.
    void setVehicleFactory(VehicleFactory f) { vehicleFactory_ = std::move(f); }
    /// The vehicle body of an object, once it exists.
    VehicleBody* vehicleOf(const GameObject& o);
    /// The physics handle of an object's body, if it has one.
    BodyHandle bodyOf(const GameObject& o) const;

    static std::uint64_t idOf(const Object& o) {
        return (std::uint64_t{o.handleIndex()} << 32) | o.handleGeneration();
    }
    static GameObject* objectOf(std::uint64_t id);

private:
    struct Entry {
        Ref<GameObject> object;
        BodyHandle body;
        std::vector<BodyHandle> statics;
        std::vector<TriggerHandle> triggers;
        std::unique_ptr<VehicleBody> vehicle;
        unsigned revision = ~0u;
        Pose written;
        bool hasBody = false;
        bool dynamicWrites = false;  // a moving body whose pose goes back to the transform
        bool enabled = true;
        bool attached = false;  // its volumes follow another object's body
    };
    void build(GameObject& o, Entry& e);
    void destroy(Entry& e);
    void sync(Entry& e);
    void writeBack(Entry& e);
    void dispatch(World& world);

    World& world_;
    PhysicsWorld physics_;
    VehicleFactory vehicleFactory_;
    std::map<std::uint64_t, Entry> entries_;
    std::vector<Ref<GameObject>> touched_;
};

}  // namespace cb
