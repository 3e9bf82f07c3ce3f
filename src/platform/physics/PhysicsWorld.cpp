/*
 * Keeps Bullet's bodies and trigger volumes in slot tables reached through generation-checked
 * handles, and turns frame time into fixed steps. Each step applies drag, runs the hooks, places
 * attached volumes, lets Bullet simulate and compares the touching volume pairs with those of the
 * step before; the differences queue up as events until takeEvents fetches them. Every Bullet
 * object made here carries its slot index and kind as user indices, which lead contacts and ray
 * hits back to the slot. A call with a dead handle does nothing or returns a neutral value.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/ExactBoxRay.h"

namespace cb {

using bullet::toBt;
using bullet::toGlm;
using bullet::toPose;

namespace {

constexpr int kGroupStatic = CollisionGroups::kStatic;
constexpr int kGroupDynamic = CollisionGroups::kDynamic;
constexpr int kGroupKinematic = CollisionGroups::kKinematic;
constexpr int kGroupTrigger = CollisionGroups::kTrigger;
constexpr int kMaskStatic = CollisionGroups::kStaticMask;
constexpr int kMaskDynamic = CollisionGroups::kDynamicMask;
constexpr int kMaskKinematic = CollisionGroups::kKinematicMask;
constexpr int kMaskTrigger = CollisionGroups::kTriggerMask;

// Stored in btCollisionObject::userIndex2 to tell our two kinds of objects apart.
constexpr int kKindBody = 1;
constexpr int kKindTrigger = 2;

// userIndex3: on yielding scenery kYielding; on a moving body its glance band in millimetres.
// Bullet's own default for it is -1, so the mark is a value of its own.
constexpr int kYielding = -7;

// A moving body that brushes yielding scenery near its side is pushed sideways, away from
// it, without friction, instead of being held by the touch (a bus clipping a lamp post with
// its front corner would otherwise stand against it for good: its tyres resist being shoved
// sideways). A touch further in stays an ordinary, solid contact.
bool glancingContact(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                     const btCollisionObjectWrapper* w1, int, int) {
    const btCollisionObject* a = w0->getCollisionObject();
    const btCollisionObject* b = w1->getCollisionObject();
    // One side must carry a positive glance band and the other the yielding mark. Bullet's default
    // of -1 matches neither, so other pairs leave here as ordinary contacts.
    const bool moverIsA = a->getUserIndex3() > 0 && b->getUserIndex3() == kYielding;
    if (!moverIsA && !(b->getUserIndex3() > 0 && a->getUserIndex3() == kYielding)) return false;
    const btCollisionObject* mover = moverIsA ? a : b;
    const btTransform& t = mover->getWorldTransform();
    btVector3 lo, hi;
    // Bounds under the identity transform are in the mover's own axes, so its sides stay its sides
    // however it is turned.
    mover->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 local = t.invXform(moverIsA ? cp.m_positionWorldOnA : cp.m_positionWorldOnB);
    // The band is stored in whole millimetres: 250 stands for 0.25 m.
    const float band = 0.001f * static_cast<float>(mover->getUserIndex3());
    const float side = local.x() > 0.5f * (lo.x() + hi.x()) ? 1.0f : -1.0f;
    // With bounds from -1.25 to 1.25 and a band of 0.2, a touch at x = 1.1 lies beyond 1.05 and
    // glances; one at 0.9 stays solid.
    if (side > 0 ? local.x() < hi.x() - band : local.x() > lo.x() + band) return false;
    const btVector3 away = t.getBasis().getColumn(0) * -side;  // the way the mover is pushed
    // The normal lies on B and points towards A.
    cp.m_normalWorldOnB = moverIsA ? away : -away;
    cp.m_combinedFriction = 0;
    cp.m_combinedRestitution = 0;
    return true;
}

// Owns all that one body needs. Bullet holds raw pointers to the heap objects in here, not to the
// slot, so slots may move when the table grows.
struct BodySlot {
    std::uint32_t generation = 0;
    bool used = false;
    std::unique_ptr<btRigidBody> body;
    // Empty for a static body made of a single box, whose shape lives in sharedBoxes.
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    // Bullet reads vertices and indices in place, so both arrays must stay unchanged as long as
    // the mesh shape exists.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    // One id per static box, in the order of the compound's children; raycast indexes it with the
    // child it hit. Bodies from addBody leave it empty.
    std::vector<std::uint64_t> childUserIds;
    std::uint64_t userId = 0;
    // The real mass, kept even while the body is kinematic and Bullet is told zero, so that
    // switching back can restore it.
    float mass = 0.0f;
    btVector3 inertia{0, 0, 0};
    bool isStatic = false;
    bool kinematic = false;
    bool enabled = true;
    bool neverSleeps = false;
    bool collides = true;
    float linearDrag = 0.0f;
    float angularDrag = 0.0f;
    BodyConstraints constraints = BodyConstraints::None;
};

struct TriggerSlot {
    std::uint32_t generation = 0;
    bool used = false;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    // Unset for a volume that stands in the world by itself.
    BodyHandle attachedTo;
    Pose pose;  // world pose, or offset from the attached body
    std::uint64_t userId = 0;
    bool enabled = true;
};

// One overlapping (volume, collider) pair; ordered so that event order never depends on
// the order Bullet keeps its manifolds in.
struct OverlapPair {
    TriggerHandle trigger;
    int otherKind = 0;
    std::uint32_t otherIndex = 0;
    // Part of the comparison, so a reused slot makes a new pair and not a continuation of the old
    // one.
    std::uint32_t otherGeneration = 0;
    auto operator<=>(const OverlapPair&) const = default;
};

// A frozen axis gets 0 and a free one 1: freezing X and Z gives (0, 1, 0).
btVector3 axisFactors(BodyConstraints c, BodyConstraints x, BodyConstraints y, BodyConstraints z) {
    return {hasAny(c, x) ? 0.0f : 1.0f, hasAny(c, y) ? 0.0f : 1.0f, hasAny(c, z) ? 0.0f : 1.0f};
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    // The world keeps pointers to the four members before it, so they must be declared first:
    // built earlier, destroyed later.
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> freeBodies;
    std::vector<TriggerSlot> triggers;
    std::vector<std::uint32_t> freeTriggers;
    // Keyed by exact half extents. Entries are never dropped while the world lives, because static
    // bodies point to these shapes without owning them.
    std::map<std::array<float, 3>, std::unique_ptr<btBoxShape>> sharedBoxes;

    // The order matters: collectOverlaps merges this list with the new one.
    std::vector<OverlapPair> overlaps;  // sorted
    std::vector<TriggerEvent> events;

    // Ids only grow and the map sorts by them, so hooks run in the order they were added.
    std::map<int, std::function<void(float)>> preStepHooks;
    int nextHookId = 1;

    Impl() {
        // This callback is global to Bullet. It is called just for contacts in which an object has
        // the custom material flag, set below on yielding scenery.
        gContactAddedCallback = glancingContact;
        world.setGravity(btVector3(0, -9.81f, 0));
        // Scenery never moves by itself; setPose refreshes any box it moves.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // The slot tables are destroyed before the world, so objects must leave it here, or its
        // destructor would touch freed memory. Disabled ones are already out.
        for (auto& s : triggers)
            if (s.used && s.enabled) world.removeCollisionObject(s.object.get());
        for (auto& s : bodies)
            if (s.used && s.enabled) world.removeRigidBody(s.body.get());
    }

    // The pointer holds only until the table grows. After slot 4 is removed at generation 2 it
    // moves on to 3, so the handle {4, 2} finds nothing.
    BodySlot* body(BodyHandle h) {
        if (h.index >= bodies.size()) return nullptr;
        BodySlot& s = bodies[h.index];
        return s.used && s.generation == h.generation ? &s : nullptr;
    }
    const BodySlot* body(BodyHandle h) const { return const_cast<Impl*>(this)->body(h); }

    TriggerSlot* trigger(TriggerHandle h) {
        if (h.index >= triggers.size()) return nullptr;
        TriggerSlot& s = triggers[h.index];
        return s.used && s.generation == h.generation ? &s : nullptr;
    }
    const TriggerSlot* trigger(TriggerHandle h) const { return const_cast<Impl*>(this)->trigger(h); }

    BodyHandle handleOf(std::uint32_t index) const { return {index, bodies[index].generation}; }

    void addToWorld(BodySlot& s) {
        // Mask 0 fails Bullet's two-way filter, so such a body gets no contacts and is not hit by
        // rays, yet still moves.
        if (!s.collides)
            world.addRigidBody(s.body.get(), s.kinematic ? kGroupKinematic : kGroupDynamic, 0);
        else if (s.isStatic)
            world.addRigidBody(s.body.get(), kGroupStatic, kMaskStatic);
        else if (s.kinematic)
            world.addRigidBody(s.body.get(), kGroupKinematic, kMaskKinematic);
        else
            world.addRigidBody(s.body.get(), kGroupDynamic, kMaskDynamic);
        // Kinematic bodies are moved from outside; asleep, Bullet would no longer work out their
        // velocity from that motion.
        if (s.kinematic || s.neverSleeps) s.body->forceActivationState(DISABLE_DEACTIVATION);
    }

    btBoxShape* sharedBox(glm::vec3 half) {
        auto& slot = sharedBoxes[{half.x, half.y, half.z}];
        if (!slot) slot = std::make_unique<btBoxShape>(toBt(half));
        return slot.get();
    }

    std::uint32_t newBodySlot() {
        // A freed slot comes back with default fields and its advanced generation. Growing the
        // table invalidates references into it, so callers take theirs afterwards.
        if (!freeBodies.empty()) {
            std::uint32_t i = freeBodies.back();
            freeBodies.pop_back();
            return i;
        }
        bodies.emplace_back();
        return static_cast<std::uint32_t>(bodies.size() - 1);
    }

    void buildShape(BodySlot& s, const ShapeDesc& d) {
        switch (d.kind) {
        case ShapeDesc::Kind::Box:
            s.shape = std::make_unique<btBoxShape>(toBt(d.halfExtents));
            break;
        case ShapeDesc::Kind::Sphere:
            s.shape = std::make_unique<btSphereShape>(d.radius);
            break;
        case ShapeDesc::Kind::Capsule:
            // Bullet's capsule height covers only the cylinder between the caps: 1.8 in all with
            // radius 0.3 leaves 1.2. A height below the diameter gives 0, which is a sphere.
            s.shape = std::make_unique<btCapsuleShape>(d.radius, std::max(0.0f, d.height - 2.0f * d.radius));
            break;
        case ShapeDesc::Kind::CompoundBoxes: {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(d.children.size()));
            for (const auto& c : d.children) {
                // A btCompoundShape does not own its children, so the slot keeps them.
                s.childShapes.push_back(std::make_unique<btBoxShape>(toBt(c.halfExtents)));
                compound->addChildShape(toBt(c.local), s.childShapes.back().get());
            }
            s.shape = std::move(compound);
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            // The arrays are filled completely before the interface takes their addresses; growing
            // them later would leave it pointing at freed memory.
            s.meshVertices.reserve(d.vertices.size() * 3);
            for (glm::vec3 v : d.vertices) s.meshVertices.insert(s.meshVertices.end(), {v.x, v.y, v.z});
            s.meshIndices.assign(d.indices.begin(), d.indices.end());
            s.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(d.vertices.size()), s.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshInterface.get(), true);
            break;
        }
        }
    }

    // Drops every pair that involves the given object, without events.
    void forgetOverlaps(int kind, std::uint32_t index) {
        // A volume can stand on either side of a pair, so both are checked. This has to happen
        // before the slot is reused, since emit looks up user ids by index alone.
        std::erase_if(overlaps, [&](const OverlapPair& p) {
            if (kind == kKindTrigger && p.trigger.index == index) return true;
            return p.otherKind == kind && p.otherIndex == index;
        });
    }

    // Objects moved since the last step or query whose broadphase boxes are still to be
    // moved. The step moves the boxes of active objects itself, so those wait for it: each
    // box then moves once a step instead of twice. A query moves them all first.
    std::vector<BodyHandle> movedBodies;
    std::vector<TriggerHandle> movedTriggers;
    void flushMoved(bool stepping) {
        // Handles are looked up again because an object may have been removed or disabled since it
        // moved. A handle listed twice merely refreshes its box twice.
        for (BodyHandle h : movedBodies)
            if (BodySlot* s = body(h); s && s->enabled && !(stepping && s->body->isActive()))
                world.updateSingleAabb(s->body.get());
        for (TriggerHandle h : movedTriggers)
            if (TriggerSlot* t = trigger(h); t && t->enabled && !(stepping && t->object->isActive()))
                world.updateSingleAabb(t->object.get());
        movedBodies.clear();
        movedTriggers.clear();
    }

    void syncAttachedTriggers() {
        for (auto& t : triggers) {
            if (!t.used || !t.attachedTo.isSet()) continue;
            const BodySlot* b = body(t.attachedTo);
            if (!b) continue;
            // Setting the transform is enough: volumes never go to sleep, so the step itself moves
            // their broadphase boxes.
            t.object->setWorldTransform(b->body->getWorldTransform() * toBt(t.pose));
        }
    }

    void applyDrag(float dt) {
        for (auto& s : bodies) {
            // Static and kinematic bodies keep their velocity, as drag has no part in their
            // motion.
            if (!s.used || !s.enabled || s.isStatic || s.kinematic) continue;
            // With drag 2 and a step of 0.02 the factor is 0.96. The lower bound of 0 stops a very
            // large drag from reversing the motion.
            if (s.linearDrag > 0.0f)
                s.body->setLinearVelocity(s.body->getLinearVelocity() * std::max(0.0f, 1.0f - s.linearDrag * dt));
            if (s.angularDrag > 0.0f)
                s.body->setAngularVelocity(s.body->getAngularVelocity() * std::max(0.0f, 1.0f - s.angularDrag * dt));
        }
    }

    void collectOverlaps() {
        std::vector<OverlapPair> now;
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            // Ordinary body contacts are Bullet's own business; just pairs with at least one
            // volume matter here.
            if (a->getUserIndex2() != kKindTrigger && b->getUserIndex2() != kKindTrigger) continue;
            bool touching = false;
            // Bullet keeps contact points for shapes that are merely close. A distance of 0.01 is
            // still a gap, while -0.002 is an overlap.
            for (int c = 0; c < m->getNumContacts() && !touching; ++c) touching = m->getContactPoint(c).getDistance() < 0.0f;
            if (!touching) continue;
            // Puts a volume into `a`, and of two volumes the one with the lower index, so that a
            // pair has one form whichever way round Bullet stores it.
            if (a->getUserIndex2() != kKindTrigger || (b->getUserIndex2() == kKindTrigger && b->getUserIndex() < a->getUserIndex()))
                std::swap(a, b);
            const auto ti = static_cast<std::uint32_t>(a->getUserIndex());
            const auto oi = static_cast<std::uint32_t>(b->getUserIndex());
            const TriggerSlot& t = triggers[ti];
            OverlapPair p{{ti, t.generation}, b->getUserIndex2(), oi, 0};
            if (p.otherKind == kKindBody) {
                p.otherGeneration = bodies[oi].generation;
                // A volume always overlaps the body it rides on, which is no event.
                if (t.attachedTo == BodyHandle{oi, p.otherGeneration}) continue;
            } else {
                const TriggerSlot& o = triggers[oi];
                p.otherGeneration = o.generation;
                // Two fixed volumes never come or go; two on one body are the same thing.
                if (!t.attachedTo.isSet() && !o.attachedTo.isSet()) continue;
                if (t.attachedTo.isSet() && t.attachedTo == o.attachedTo) continue;
            }
            now.push_back(p);
        }
        // The merge below needs sorted input. Several manifolds for the same two objects collapse
        // into one pair.
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());

        auto emit = [&](const OverlapPair& p, TriggerEvent::Type type) {
            TriggerEvent e;
            e.type = type;
            e.trigger = p.trigger;
            e.triggerId = triggers[p.trigger.index].userId;
            if (p.otherKind == kKindBody) {
                e.otherBody = {p.otherIndex, p.otherGeneration};
                e.otherId = bodies[p.otherIndex].userId;
            } else {
                e.otherTrigger = {p.otherIndex, p.otherGeneration};
                e.otherId = triggers[p.otherIndex].userId;
            }
            events.push_back(e);
        };
        // Walks both sorted lists together. With pairs A and B before and B and C now, A is in the
        // old list alone and exits, B is in both and stays silent, and C enters.
        std::size_t i = 0, j = 0;
        while (i < overlaps.size() || j < now.size()) {
            if (j == now.size() || (i < overlaps.size() && overlaps[i] < now[j])) {
                emit(overlaps[i++], TriggerEvent::Type::Exit);
            } else if (i == overlaps.size() || now[j] < overlaps[i]) {
                emit(now[j++], TriggerEvent::Type::Enter);
            } else {
                ++i;
                ++j;
            }
        }
        // The present pairs become the base for the next step's comparison.
        overlaps = std::move(now);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because the unique_ptr can delete Impl only where the type is complete.
PhysicsWorld::~PhysicsWorld() = default;

int PhysicsWorld::advance(float dt) {
    // Zero and negative times add nothing, though a step still owed from earlier can run.
    if (dt > 0.0f) accumulator_ += dt;
    // Float frame times that should make a whole step land a hair short of it.
    constexpr double kSlack = 1e-6;
    int n = 0;
    // With time for two and a half steps and a limit above two, two steps run and half a step
    // stays for the next call.
    while (accumulator_ + kSlack >= kFixedStep && n < kMaxStepsPerAdvance) {
        step();
        accumulator_ -= kFixedStep;
        ++n;
    }
    // If a whole step is still due at the limit, the backlog is dropped; otherwise one slow frame
    // would make the following ones slow as well.
    if (n == kMaxStepsPerAdvance && accumulator_ >= kFixedStep) accumulator_ = 0.0;
    // The slack can let a step run slightly early and leave a tiny negative rest.
    accumulator_ = std::max(accumulator_, 0.0);
    return n;
}

void PhysicsWorld::step() {
    Impl& m = *impl_;
    // Moves only the boxes of sleeping objects, which Bullet's step would leave behind; awake ones
    // are refreshed by the step.
    m.flushMoved(true);
    m.applyDrag(kFixedStep);
    // Hooks run after drag, so velocities they set are not damped in the same step, and before
    // volumes are placed, so these follow bodies that a hook moved. A hook must not remove itself
    // while running, as the loop still stands on its map entry.
    for (auto& [id, hook] : m.preStepHooks) hook(kFixedStep);
    m.syncAttachedTriggers();
    // With 0 substeps Bullet makes exactly one step of the given length and does no time keeping
    // of its own; advance does that.
    m.world.stepSimulation(kFixedStep, 0, kFixedStep);
    m.collectOverlaps();
    ++steps_;
}

// The share of a step that is left over: 0.005 s of a 0.02 s step gives 0.25.
float PhysicsWorld::interpolationAlpha() const { return static_cast<float>(accumulator_ / kFixedStep); }

void PhysicsWorld::setGravity(glm::vec3 gravity) { impl_->world.setGravity(toBt(gravity)); }

BodyHandle PhysicsWorld::addBody(const BodyDesc& desc) {
    Impl& m = *impl_;
    const std::uint32_t index = m.newBodySlot();
    BodySlot& s = m.bodies[index];
    s.used = true;
    s.userId = desc.userId;
    // Triangle meshes are static whatever mass is asked for, because Bullet's BVH mesh shape does
    // not support moving bodies.
    s.isStatic = desc.mass <= 0.0f || desc.shape.kind == ShapeDesc::Kind::Mesh;
    s.mass = s.isStatic ? 0.0f : desc.mass;
    // Static wins over kinematic when a description asks for both.
    s.kinematic = !s.isStatic && desc.kinematic;
    s.linearDrag = desc.linearDrag;
    s.angularDrag = desc.angularDrag;
    s.neverSleeps = desc.neverSleeps;
    s.collides = desc.collides;
    s.enabled = true;
    m.buildShape(s, desc.shape);
    // Worked out from the real mass even for a kinematic body, so that setKinematic can later give
    // it back.
    if (!s.isStatic) s.shape->calculateLocalInertia(s.mass, s.inertia);

    btRigidBody::btRigidBodyConstructionInfo info(s.kinematic ? 0.0f : s.mass, nullptr, s.shape.get(),
                                                  s.kinematic ? btVector3(0, 0, 0) : s.inertia);
    info.m_startWorldTransform = toBt(desc.pose);
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserIndex(static_cast<int>(index));
    s.body->setUserIndex2(kKindBody);
    // A band of 0.25 is stored as 250. The minimum of 1 keeps a very thin band from rounding to 0,
    // which glancingContact would read as no band at all.
    if (!s.isStatic && desc.glanceBand > 0.0f)
        s.body->setUserIndex3(std::max(1, static_cast<int>(std::lround(desc.glanceBand * 1000.0f))));
    // Zero mass made Bullet mark the body static; the flag is exchanged before the body joins the
    // world, which sorts bodies by it.
    if (s.kinematic)
        s.body->setCollisionFlags((s.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
    m.addToWorld(s);
    const BodyHandle h = m.handleOf(index);
    if (desc.constraints != BodyConstraints::None) setConstraints(h, desc.constraints);
    return h;
}

std::vector<BodyHandle> PhysicsWorld::addStaticBoxes(std::span<const StaticBox> boxes, std::uint64_t userId,
                                                     float areaSize) {
    Impl& m = *impl_;
    // Group by area in a fixed order so that the same boxes always make the same bodies.
    // Yielding boxes keep to bodies of their own: a body is either furniture or not.
    std::map<std::tuple<bool, int, int>, std::vector<const StaticBox*>> areas;
    std::vector<const StaticBox*> large;
    for (const StaticBox& b : boxes) {
        // A box wider than a whole area gets a body of its own. With areas of 50, half extents of
        // 30 exceed 25, so the box is set apart.
        if (std::max(b.halfExtents.x, b.halfExtents.z) > 0.5f * areaSize) {
            large.push_back(&b);
            continue;
        }
        // Rounds down so that cells have equal width across zero: with areas of 50, x = -10 falls
        // into cell -1, while truncation would put it into 0 beside x = 10.
        const auto cx = static_cast<int>(std::floor(b.pose.position.x / areaSize));
        const auto cz = static_cast<int>(std::floor(b.pose.position.z / areaSize));
        areas[{b.yielding, cx, cz}].push_back(&b);
    }
    std::vector<std::vector<const StaticBox*>> groups;
    for (const StaticBox* b : large) groups.push_back({b});
    for (auto& [cell, group] : areas) groups.push_back(std::move(group));

    std::vector<BodyHandle> out;
    for (const auto& group : groups) {
        const std::uint32_t index = m.newBodySlot();
        BodySlot& s = m.bodies[index];
        s.used = true;
        s.userId = userId;
        s.isStatic = true;
        s.enabled = true;
        btCollisionShape* shape;
        btTransform at = btTransform::getIdentity();
        if (group.size() == 1) {
            // A lone box carries its pose on the body. In a compound the body stays at the origin
            // and the children hold world poses.
            shape = m.sharedBox(group[0]->halfExtents);
            at = toBt(group[0]->pose);
        } else {
            auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(group.size()));
            for (const StaticBox* b : group) compound->addChildShape(toBt(b->pose), m.sharedBox(b->halfExtents));
            shape = compound.get();
            s.shape = std::move(compound);
        }
        // Must follow the order in which the children were added, as a ray hit reports its child
        // by that index.
        for (const StaticBox* b : group) s.childUserIds.push_back(b->userId);
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
        info.m_startWorldTransform = at;
        s.body = std::make_unique<btRigidBody>(info);
        s.body->setUserIndex(static_cast<int>(index));
        s.body->setUserIndex2(kKindBody);
        // The first box speaks for the whole group: `yielding` is part of the area key, and large
        // boxes stand alone.
        if (group[0]->yielding) {
            s.body->setUserIndex3(kYielding);
            // Without this flag Bullet would not call glancingContact for the body.
            s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        }
        m.addToWorld(s);
        out.push_back(m.handleOf(index));
    }
    return out;
}

void PhysicsWorld::removeBody(BodyHandle h) {
    Impl& m = *impl_;
    BodySlot* s = m.body(h);
    if (!s) return;
    // The body has to leave the world before its slot is cleared, which frees it.
    if (s->enabled) m.world.removeRigidBody(s->body.get());
    m.forgetOverlaps(kKindBody, h.index);
    for (auto& t : m.triggers)
        if (t.used && t.attachedTo == h) {
            // A volume left without its body stays where it was last placed: its pose changes from
            // an offset to that world pose.
            t.pose = toPose(t.object->getWorldTransform());
            t.attachedTo = {};
        }
    // The higher generation survives the reset, so that old handles to this slot stay dead once it
    // is reused.
    const std::uint32_t gen = s->generation + 1;
    *s = BodySlot{};
    s->generation = gen;
    m.freeBodies.push_back(h.index);
}

bool PhysicsWorld::isAlive(BodyHandle h) const { return impl_->body(h) != nullptr; }

void PhysicsWorld::setEnabled(BodyHandle h, bool enabled) {
    Impl& m = *impl_;
    BodySlot* s = m.body(h);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    if (enabled) {
        // Joining the world again computes a fresh broadphase box, so a pose set while disabled is
        // taken into account.
        m.addToWorld(*s);
        s->body->activate(true);
    } else {
        m.world.removeRigidBody(s->body.get());
        // Disabling sends no Exit. If the two still overlap after enabling, the next step reports
        // a new Enter.
        m.forgetOverlaps(kKindBody, h.index);
    }
}

bool PhysicsWorld::isEnabled(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s && s->enabled;
}

void PhysicsWorld::setKinematic(BodyHandle h, bool kinematic) {
    Impl& m = *impl_;
    BodySlot* s = m.body(h);
    if (!s || s->isStatic || s->kinematic == kinematic) return;
    btRigidBody& b = *s->body;
    // Bullet files a body by its kind and filter when it is added, so it has to leave and rejoin
    // around the change. The overlaps are kept, so a volume still touched after the next step
    // sends no second Enter.
    if (s->enabled) m.world.removeRigidBody(&b);
    s->kinematic = kinematic;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    // Bullet derives a kinematic body's velocity from the distance to this transform; a stale one
    // would show up as motion.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    if (kinematic) {
        // Zero mass so contacts treat it as immovable; setMassProps marks it static, undo that
        // or the world would stop tracking it as a moving body.
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        b.updateInertiaTensor();
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setMassProps(s->mass, s->inertia);
        b.updateInertiaTensor();
        // The forced call is needed because the plain setter does not replace
        // DISABLE_DEACTIVATION, which the kinematic phase left behind.
        b.forceActivationState(s->neverSleeps ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.setDeactivationTime(0.0f);
    }
    if (s->enabled) m.addToWorld(*s);
}

bool PhysicsWorld::isKinematic(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s && s->kinematic;
}

bool PhysicsWorld::isStatic(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s && s->isStatic;
}

float PhysicsWorld::mass(BodyHandle h) const {
    // Gives the real mass for a kinematic body too, and 0 for a static one or a dead handle.
    const BodySlot* s = impl_->body(h);
    return s ? s->mass : 0.0f;
}

void PhysicsWorld::setMass(BodyHandle h, float mass) {
    BodySlot* s = impl_->body(h);
    // A mass of zero or less is ignored, since Bullet would turn the body into a static one.
    if (!s || s->isStatic || mass <= 0.0f) return;
    s->mass = mass;
    s->inertia = btVector3(0, 0, 0);
    s->shape->calculateLocalInertia(mass, s->inertia);
    if (s->kinematic) return;  // kinematic bodies keep zero mass until switched back
    s->body->setMassProps(mass, s->inertia);
    s->body->updateInertiaTensor();
}

void PhysicsWorld::setUseGravity(BodyHandle h, bool useGravity) {
    BodySlot* s = impl_->body(h);
    if (!s || s->isStatic) return;
    btRigidBody& b = *s->body;
    if (useGravity) {
        // The flag decides what happens when the body is added again or the world's gravity
        // changes; setGravity takes effect on the body at once.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(impl_->world.getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::setLinearDrag(BodyHandle h, float drag) {
    // Negative drag counts as none.
    if (BodySlot* s = impl_->body(h)) s->linearDrag = std::max(0.0f, drag);
}

float PhysicsWorld::linearDrag(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s ? s->linearDrag : 0.0f;
}

void PhysicsWorld::setAngularDrag(BodyHandle h, float drag) {
    if (BodySlot* s = impl_->body(h)) s->angularDrag = std::max(0.0f, drag);
}

void PhysicsWorld::setConstraints(BodyHandle h, BodyConstraints c) {
    BodySlot* s = impl_->body(h);
    if (!s || s->isStatic) return;
    s->constraints = c;
    btRigidBody& b = *s->body;
    using C = BodyConstraints;
    const btVector3 lin = axisFactors(c, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    const btVector3 ang = axisFactors(c, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    b.setLinearFactor(lin);
    b.setAngularFactor(ang);
    if (!s->kinematic) {
        // The factors act on later impulses and forces only, so speed already present along a
        // frozen axis has to be removed here.
        b.setLinearVelocity(b.getLinearVelocity() * lin);
        b.setAngularVelocity(b.getAngularVelocity() * ang);
        // A sleeping body would otherwise not react to an axis that has become free.
        b.activate(true);
    }
}

BodyConstraints PhysicsWorld::constraints(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s ? s->constraints : BodyConstraints::None;
}

std::uint64_t PhysicsWorld::userId(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s ? s->userId : 0;
}

Pose PhysicsWorld::pose(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s ? toPose(s->body->getWorldTransform()) : Pose{};
}

void PhysicsWorld::setPose(BodyHandle h, const Pose& pose) {
    Impl& m = *impl_;
    BodySlot* s = m.body(h);
    if (!s) return;
    btRigidBody& b = *s->body;
    b.setWorldTransform(toBt(pose));
    // Keeps a teleport from being read as motion. A dynamic body holds on to its velocity through
    // the jump, while a kinematic one is set to rest.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    if (s->kinematic) {
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (!s->isStatic) b.activate(true);
    // A disabled body has no broadphase box to move.
    if (s->enabled) m.movedBodies.push_back(h);
}

void PhysicsWorld::moveKinematic(BodyHandle h, const Pose& pose) {
    BodySlot* s = impl_->body(h);
    if (!s || !s->kinematic) return;
    // Unlike setPose this leaves the interpolation transform behind, so Bullet takes the
    // difference as the body's velocity during the step and it can push what it meets.
    s->body->setWorldTransform(toBt(pose));
}

glm::vec3 PhysicsWorld::linearVelocity(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s ? toGlm(s->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyHandle h, glm::vec3 v) {
    BodySlot* s = impl_->body(h);
    if (!s || s->isStatic || s->kinematic) return;
    // Frozen axes stay at rest: (3, 2, 1) with Y frozen becomes (3, 0, 1).
    s->body->setLinearVelocity(toBt(v) * s->body->getLinearFactor());
    s->body->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    return s ? toGlm(s->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyHandle h, glm::vec3 v) {
    BodySlot* s = impl_->body(h);
    if (!s || s->isStatic || s->kinematic) return;
    s->body->setAngularVelocity(toBt(v) * s->body->getAngularFactor());
    s->body->activate(true);
}

void PhysicsWorld::applyImpulse(BodyHandle h, glm::vec3 impulse) {
    BodySlot* s = impl_->body(h);
    if (!s || s->isStatic || s->kinematic) return;
    // The speed gained is impulse over mass: 10 on a body of mass 5 adds 2.
    s->body->applyCentralImpulse(toBt(impulse));
    s->body->activate(true);
}

TriggerHandle PhysicsWorld::addTrigger(const TriggerDesc& desc) {
    Impl& m = *impl_;
    std::uint32_t index;
    if (!m.freeTriggers.empty()) {
        index = m.freeTriggers.back();
        m.freeTriggers.pop_back();
    } else {
        m.triggers.emplace_back();
        index = static_cast<std::uint32_t>(m.triggers.size() - 1);
    }
    TriggerSlot& t = m.triggers[index];
    t.used = true;
    t.enabled = true;
    t.userId = desc.userId;
    t.pose = desc.pose;
    t.attachedTo = desc.attachedTo;
    if (desc.kind == TriggerDesc::Kind::Sphere)
        t.shape = std::make_unique<btSphereShape>(desc.radius);
    else
        t.shape = std::make_unique<btBoxShape>(toBt(desc.halfExtents));
    t.object = std::make_unique<btCollisionObject>();
    t.object->setCollisionShape(t.shape.get());
    // Overlaps are still detected, but the volume pushes nothing and is not moved by the
    // simulation.
    t.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
    t.object->setUserIndex(static_cast<int>(index));
    t.object->setUserIndex2(kKindTrigger);
    // Bullet skips pairs in which both objects sleep. An awake volume keeps noticing a body that
    // has come to rest inside it.
    t.object->forceActivationState(DISABLE_DEACTIVATION);
    // Without a live body to attach to, the pose is taken as a world pose.
    const BodySlot* b = m.body(t.attachedTo);
    t.object->setWorldTransform(b ? b->body->getWorldTransform() * toBt(t.pose) : toBt(t.pose));
    m.world.addCollisionObject(t.object.get(), kGroupTrigger, kMaskTrigger);
    return {index, t.generation};
}

void PhysicsWorld::removeTrigger(TriggerHandle h) {
    Impl& m = *impl_;
    TriggerSlot* t = m.trigger(h);
    if (!t) return;
    if (t->enabled) m.world.removeCollisionObject(t->object.get());
    // The removal sends no Exit for what was inside.
    m.forgetOverlaps(kKindTrigger, h.index);
    const std::uint32_t gen = t->generation + 1;
    *t = TriggerSlot{};
    t->generation = gen;
    m.freeTriggers.push_back(h.index);
}

bool PhysicsWorld::isAlive(TriggerHandle h) const { return impl_->trigger(h) != nullptr; }

void PhysicsWorld::setEnabled(TriggerHandle h, bool enabled) {
    Impl& m = *impl_;
    TriggerSlot* t = m.trigger(h);
    if (!t || t->enabled == enabled) return;
    t->enabled = enabled;
    if (enabled) {
        m.world.addCollisionObject(t->object.get(), kGroupTrigger, kMaskTrigger);
        t->object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        m.world.removeCollisionObject(t->object.get());
        m.forgetOverlaps(kKindTrigger, h.index);
    }
}

bool PhysicsWorld::isEnabled(TriggerHandle h) const {
    const TriggerSlot* t = impl_->trigger(h);
    return t && t->enabled;
}

void PhysicsWorld::setPose(TriggerHandle h, const Pose& pose) {
    Impl& m = *impl_;
    TriggerSlot* t = m.trigger(h);
    if (!t) return;
    // For an attached volume this is the offset from its body, and the getter returns the same
    // offset, not a world pose.
    t->pose = pose;
    const BodySlot* b = m.body(t->attachedTo);
    t->object->setWorldTransform(b ? b->body->getWorldTransform() * toBt(pose) : toBt(pose));
    if (t->enabled) m.movedTriggers.push_back(h);
}

Pose PhysicsWorld::pose(TriggerHandle h) const {
    const TriggerSlot* t = impl_->trigger(h);
    return t ? t->pose : Pose{};
}

std::uint64_t PhysicsWorld::userId(TriggerHandle h) const {
    const TriggerSlot* t = impl_->trigger(h);
    return t ? t->userId : 0;
}

std::vector<TriggerEvent> PhysicsWorld::takeEvents() {
    std::vector<TriggerEvent> out;
    // The swap leaves an empty queue behind. Until it is fetched, the queue gathers the events of
    // every step in order.
    out.swap(impl_->events);
    return out;
}

namespace {

struct ClosestHit : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* ignore = nullptr;
    int childIndex = -1;

    ClosestHit(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Refused before the shape is tested, so the ray passes through the ignored body and can
        // hit what lies behind it.
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btScalar f = ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        // Bullet reports a hit here only if it is nearer than the last, so the final value belongs
        // to the closest one.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return f;
    }
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 from, glm::vec3 to, RayFilter filter, BodyHandle ignore) const {
    // Bodies moved since the last step would otherwise be looked for at their old place.
    impl_->flushMoved(false);
    const Impl& m = *impl_;
    ClosestHit cb(toBt(from), toBt(to));
    cb.m_collisionFilterGroup = kGroupDynamic;
    // Neither filter includes the trigger group, so rays pass through volumes.
    cb.m_collisionFilterMask = filter == RayFilter::StaticOnly ? kGroupStatic : (kGroupStatic | kGroupDynamic | kGroupKinematic);
    if (const BodySlot* s = m.body(ignore)) cb.ignore = s->body.get();
    m.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    // An object added directly through bulletWorld may lack the body mark; its user index could
    // not be trusted as a slot.
    if (!cb.hasHit() || cb.m_collisionObject->getUserIndex2() != kKindBody) return std::nullopt;
    const auto index = static_cast<std::uint32_t>(cb.m_collisionObject->getUserIndex());
    const BodySlot& s = m.bodies[index];
    btScalar fraction = cb.m_closestHitFraction;
    btVector3 normal = cb.m_hitNormalWorld.normalized();
    exactBoxRay(*cb.m_collisionObject, cb.childIndex, cb.m_rayFromWorld, cb.m_rayToWorld, fraction, normal);
    RayHit hit;
    hit.point = toGlm(cb.m_rayFromWorld.lerp(cb.m_rayToWorld, fraction));
    hit.normal = toGlm(normal);
    // A fraction of 0.25 on a ray 8 long gives a distance of 2.
    hit.distance = fraction * glm::length(to - from);
    hit.body = m.handleOf(index);
    hit.userId = s.userId;
    // A lone static box is no compound, so the child index does not lead to its id. Bodies without
    // child ids keep their own.
    if (s.childUserIds.size() == 1)
        hit.userId = s.childUserIds[0];
    else if (cb.childIndex >= 0 && cb.childIndex < static_cast<int>(s.childUserIds.size()))
        hit.userId = s.childUserIds[static_cast<std::size_t>(cb.childIndex)];
    return hit;
}

int PhysicsWorld::addPreStepHook(std::function<void(float)> hook) {
    const int id = impl_->nextHookId++;
    impl_->preStepHooks.emplace(id, std::move(hook));
    return id;
}

// An unknown id is ignored.
void PhysicsWorld::removePreStepHook(int id) { impl_->preStepHooks.erase(id); }

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() { return impl_->world; }

btRigidBody* PhysicsWorld::bulletBody(BodyHandle h) const {
    const BodySlot* s = impl_->body(h);
    // The slot still owns the body, so the pointer is good only until removeBody.
    return s ? s->body.get() : nullptr;
}

}  // namespace cb
