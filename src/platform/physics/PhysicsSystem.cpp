/*
 * Keeps one entry per game object with physics components and carries poses both ways between
 * transforms and PhysicsWorld. touch only queues an object; the next fixedStep builds its bodies
 * and volumes, syncs every live entry into the physics, steps, writes moved poses back and then
 * calls the trigger handlers, which therefore see the new transforms. Entries are keyed by the
 * object's packed id, which also travels through the physics as the user id and leads trigger
 * events back to their objects.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticBoxes.h"

namespace cb {

namespace {

Pose poseOf(const GameObject& o) { return Pose::at(o.transform().position(), o.transform().rotation()); }

// Compared with what was last written, component by component: a quaternion from the
// physics is never quite of unit length, so a dot product would see a jump where none was.
bool samePose(const Pose& a, const Pose& b) {
    // A moved object differs by 0.0001 or more in position, or by 0.000001 or more in one
    // quaternion component.
    const glm::quat d = a.rotation - b.rotation;
    return glm::distance(a.position, b.position) < 1e-4f &&
           std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z), std::fabs(d.w)}) < 1e-6f;
}

// Keeps the low six bits and drops the rest, so 0x7f becomes 0x3f.
BodyConstraints toBody(std::uint8_t c) { return static_cast<BodyConstraints>(c & 0x3f); }

glm::vec3 halfSize(const Collider& c, const GameObject& o) {
    return 0.5f * c.size * o.transform().localScale;
}

// The nearest object at or above `o` that carries a RigidBody.
GameObject* bodyOwner(GameObject& o) {
    // The search begins with `o` itself, so an object with its own RigidBody is its own owner.
    for (GameObject* p = &o; p; p = p->parent())
        if (p->getComponent<RigidBody>()) return p;
    return nullptr;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : world_(world) {}

PhysicsSystem::~PhysicsSystem() {
    for (auto& [_, e] : entries_) destroy(e);
}

GameObject* PhysicsSystem::objectOf(std::uint64_t id) {
    // Undoes idOf: 0x300000002 splits into index 3 and generation 2.
    return static_cast<GameObject*>(Object::resolve(static_cast<std::uint32_t>(id >> 32), static_cast<std::uint32_t>(id)));
}

// Duplicates are welcome here; fixedStep drops them together with objects that died while waiting.
void PhysicsSystem::touch(GameObject& o) { touched_.emplace_back(o); }

VehicleBody* PhysicsSystem::vehicleOf(const GameObject& o) {
    auto it = entries_.find(idOf(o));
    return it == entries_.end() ? nullptr : it->second.vehicle.get();
}

BodyHandle PhysicsSystem::bodyOf(const GameObject& o) const {
    auto it = entries_.find(idOf(o));
    return it == entries_.end() ? BodyHandle{} : it->second.body;
}

// Also runs on a fresh entry, where there is nothing to remove. The object reference and the
// enabled flag stay as they are.
void PhysicsSystem::destroy(Entry& e) {
    for (TriggerHandle t : e.triggers) physics_.removeTrigger(t);
    e.triggers.clear();
    if (e.vehicle) e.vehicle.reset();  // removes its chassis
    else if (e.hasBody) physics_.removeBody(e.body);
    for (BodyHandle b : e.statics) physics_.removeBody(b);
    e.statics.clear();
    e.hasBody = false;
    e.attached = false;
}

void PhysicsSystem::build(GameObject& o, Entry& e) {
    destroy(e);
    e.object = &o;
    const std::uint64_t id = idOf(o);
    auto* rb = o.getComponent<RigidBody>();
    std::vector<ShapeDesc::ChildBox> solids;
    for (auto* c : o.getComponents<Collider>())
        if (!c->isTrigger && c->enabled()) {
            ShapeDesc::ChildBox box;
            box.halfExtents = c->shape == Collider::Shape::Box ? halfSize(*c, o) : glm::vec3(c->size.x * 0.5f, c->size.y * 0.5f, c->size.x * 0.5f);
            box.local = Pose::at(c->center);
            solids.push_back(box);
        }
    // The factory may decline by returning null; the object then gets an ordinary body below.
    if (rb && vehicleFactory_) e.vehicle = vehicleFactory_(physics_, o, poseOf(o), id);
    if (e.vehicle) {
        e.body = e.vehicle->body();
        e.hasBody = true;
        e.dynamicWrites = true;
    } else if (rb) {
        BodyDesc d;
        // One centred box needs no compound. Without any solid collider the body still needs a
        // shape and gets a box with half extents of 0.25.
        if (solids.size() == 1 && glm::length(solids[0].local.position) < 1e-6f) d.shape = ShapeDesc::box(solids[0].halfExtents);
        else if (!solids.empty()) d.shape = ShapeDesc::compound(solids);
        else d.shape = ShapeDesc::box(glm::vec3(0.25f));
        // A solid capsule found first replaces the shape chosen above. A size of 0.6 by 1.8 gives
        // radius 0.3 and a full height of 1.8.
        if (auto* c = o.getComponent<Collider>(); c && !c->isTrigger && c->shape == Collider::Shape::Capsule)
            d.shape = ShapeDesc::capsule(c->size.x * 0.5f, c->size.y);
        d.pose = poseOf(o);
        d.mass = rb->mass;
        d.kinematic = rb->isKinematic();
        d.linearDrag = rb->drag;
        d.angularDrag = rb->angularDrag;
        d.constraints = toBody(rb->constraints());
        d.collides = rb->detectCollisions;
        d.userId = id;
        e.body = physics_.addBody(d);
        e.hasBody = true;
        e.dynamicWrites = true;
    } else if (!solids.empty()) {
        BodyDesc d;
        d.shape = ShapeDesc::compound(solids);
        d.pose = poseOf(o);
        // Mass 0 makes the body static. It follows its transform and never writes back to it.
        d.mass = 0;
        d.userId = id;
        e.body = physics_.addBody(d);
        e.hasBody = true;
        e.dynamicWrites = false;
    }
    if (auto* sb = o.getComponent<StaticBoxes>()) {
        std::vector<StaticBox> boxes;
        boxes.reserve(sb->boxes.size());
        // Centres go in as world positions; the object's own transform is not applied.
        for (const auto& b : sb->boxes)
            boxes.push_back({b.halfExtents, Pose::at(b.center, glm::angleAxis(glm::radians(b.yawDegrees), glm::vec3(0, 1, 0))), id,
                             b.yielding});
        e.statics = physics_.addStaticBoxes(boxes, id);
    }
    // Trigger colliders follow the nearest body above them, or stand in the world.
    GameObject* owner = bodyOwner(o);
    Entry* ownerEntry = nullptr;
    if (owner && owner != &o) {
        auto it = entries_.find(idOf(*owner));
        // The owner counts only if its body already exists, which is why fixedStep builds objects
        // with a RigidBody first.
        if (it != entries_.end() && it->second.hasBody) ownerEntry = &it->second;
    }
    for (auto* c : o.getComponents<Collider>()) {
        if (!c->isTrigger || !c->enabled()) continue;
        TriggerDesc t;
        t.kind = c->shape == Collider::Shape::Sphere ? TriggerDesc::Kind::Sphere : TriggerDesc::Kind::Box;
        t.halfExtents = halfSize(*c, o);
        t.radius = c->size.x * 0.5f;
        t.userId = id;
        const Pose world = Pose::at(o.transform().position() + o.transform().rotation() * c->center, o.transform().rotation());
        const Entry* attach = owner == &o ? &e : ownerEntry;
        if (attach && attach->hasBody) {
            e.attached = true;
            // Turns the world pose into an offset in the body's frame. With an unrotated body at
            // (10, 0, 5), a volume at (12, 1, 5) gets the offset (2, 1, 0).
            const Pose bodyPose = physics_.pose(attach->body);
            t.attachedTo = attach->body;
            t.pose = Pose::at(glm::inverse(bodyPose.rotation) * (world.position - bodyPose.position),
                              glm::inverse(bodyPose.rotation) * world.rotation);
        } else {
            t.pose = world;
        }
        e.triggers.push_back(physics_.addTrigger(t));
    }
    // Marks the current pose as known, so the first sync sees no jump, while the reset revision
    // makes it apply the RigidBody's settings.
    e.written = poseOf(o);
    e.revision = ~0u;
}

void PhysicsSystem::sync(Entry& e) {
    GameObject* o = e.object.get();
    if (!o) return;
    const bool active = o->activeInHierarchy();
    if (active != e.enabled) {
        e.enabled = active;
        if (e.hasBody) physics_.setEnabled(e.body, active);
        for (BodyHandle b : e.statics) physics_.setEnabled(b, active);
        for (TriggerHandle t : e.triggers) physics_.setEnabled(t, active);
    }
    // Moves made while inactive are not lost: `written` keeps the old pose, so the comparison
    // below finds them after reactivation.
    if (!active) return;
    // Fixed scenery has nothing to follow: its bodies stay where they were built.
    const bool follows = e.vehicle || e.hasBody || (!e.attached && !e.triggers.empty());
    if (!follows) return;
    auto* rb = e.hasBody ? o->getComponent<RigidBody>() : nullptr;
    if (rb && e.hasBody && rb->revision() != e.revision) {
        e.revision = rb->revision();
        physics_.setKinematic(e.body, rb->isKinematic());
        physics_.setLinearDrag(e.body, rb->drag);
        physics_.setConstraints(e.body, toBody(rb->constraints()));
        // A vehicle's chassis keeps the mass its factory gave it.
        if (!e.vehicle) physics_.setMass(e.body, rb->mass);
    }
    if (rb && e.hasBody) physics_.setLinearDrag(e.body, rb->drag);
    // Game code moved the object: the body jumps there.
    const Pose now = poseOf(*o);
    // Compared with the last written pose and not with the body's, so motion that came from the
    // physics is not taken for a move by game code.
    if (!samePose(now, e.written)) {
        if (e.vehicle) e.vehicle->setPose(now);
        else if (e.hasBody) physics_.setPose(e.body, now);
        else if (!e.attached)  // attached volumes ride on their body already
            for (TriggerHandle t : e.triggers) physics_.setPose(t, now);
        e.written = now;
    }
    // Must come after setKinematic, which zeroes the velocity and would wipe the new value.
    if (rb && e.hasBody && rb->takeVelocityChange()) physics_.setLinearVelocity(e.body, rb->velocity());
    if (e.vehicle) e.vehicle->takeControls(*o);
}

void PhysicsSystem::writeBack(Entry& e) {
    GameObject* o = e.object.get();
    if (!o || !e.enabled || !e.hasBody || !e.dynamicWrites) return;
    auto* rb = o->getComponent<RigidBody>();
    // A kinematic body is driven by its transform, so no pose goes back.
    if (rb && rb->isKinematic()) {
        if (e.vehicle) e.vehicle->report(*o, true);
        return;
    }
    const Pose p = e.vehicle ? e.vehicle->pose() : physics_.pose(e.body);
    o->transform().setPosition(p.position);
    o->transform().setRotation(p.rotation);
    // Read back from the transform instead of copying `p`, so that rounding inside the transform
    // cannot look like a move in the next sync.
    e.written = poseOf(*o);
    if (rb) rb->reportMotion(physics_.linearVelocity(e.body), physics_.angularVelocity(e.body));
    if (e.vehicle) e.vehicle->report(*o, false);
}

void PhysicsSystem::fixedStep(World& world, float) {
    // New or changed physics components: bodies first, so that volumes can attach to them.
    if (!touched_.empty()) {
        // The queue is emptied before building, so a touch made meanwhile waits for the next step.
        auto touched = std::move(touched_);
        touched_.clear();
        std::vector<GameObject*> objs;
        for (auto& r : touched)
            if (GameObject* o = r.get(); o && std::find(objs.begin(), objs.end(), o) == objs.end()) objs.push_back(o);
        std::stable_partition(objs.begin(), objs.end(), [](GameObject* o) { return o->getComponent<RigidBody>() != nullptr; });
        for (GameObject* o : objs) {
            // An inactive object leaves the queue without an entry and needs another touch later.
            if (!o->activeInHierarchy()) continue;
            Entry& e = entries_[idOf(*o)];
            if (!e.object.alive()) build(*o, e);
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.object.alive()) {
            // Erasing alone would drop the handles and leave the bodies in the world.
            destroy(it->second);
            it = entries_.erase(it);
            continue;
        }
        sync(it->second);
        ++it;
    }
    physics_.step();
    for (auto& [_, e] : entries_) writeBack(e);
    dispatch(world);
}

void PhysicsSystem::dispatch(World& world) {
    for (const TriggerEvent& ev : physics_.takeEvents()) {
        if (ev.otherTrigger.isSet()) continue;  // volume against volume: the bodies carry the contact
        const bool enter = ev.type == TriggerEvent::Type::Enter;
        Ref<GameObject> volume(objectOf(ev.triggerId));
        Ref<GameObject> other(objectOf(ev.otherId));
        auto tell = [&](Ref<GameObject>& self, Ref<GameObject>& with) {
            GameObject* s = self.get();
            if (!s) return;
            // Handlers may switch or destroy either side: check both before every call.
            for (std::size_t i = 0; i < s->components().size(); ++i) {
                GameObject* me = self.get();
                GameObject* them = with.get();
                if (!me || !them || i >= me->components().size()) return;
                // An exit is still told when the other side has gone inactive; an enter needs both
                // active.
                if (enter && (!me->activeInHierarchy() || !them->activeInHierarchy())) return;
                Component* c = me->components()[i].get();
                if (!c->isActiveAndEnabled()) continue;
                world.guard(c, enter ? "onTriggerEnter" : "onTriggerExit",
                            [&] { enter ? c->onTriggerEnter(*them) : c->onTriggerExit(*them); });
            }
        };
        tell(volume, other);
        tell(other, volume);
    }
}

void PhysicsSystem::sceneUnloading(World&) {
    // Bodies and volumes go first, since clearing the map does not remove them from the physics
    // world. The vehicle factory stays registered.
    for (auto& [_, e] : entries_) destroy(e);
    entries_.clear();
    touched_.clear();
}

}  // namespace cb
