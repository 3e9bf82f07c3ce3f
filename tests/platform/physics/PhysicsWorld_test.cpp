/*
 * Tests the physics world directly through its handles, without game objects: fixed stepping,
 * kinematic and frozen bodies, drag, gravity and mass, handle lifetime, rays, and trigger events.
 * A test describes a body or volume, gets a handle for it, changes it through the world and then
 * steps; poses and velocities are read back from the world by handle. Trigger events pile up
 * during the steps until takeEvents() hands them over and empties the queue, so a test that checks
 * for silence first has to drain it.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <cstring>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

namespace cb {
namespace {

// A 40 m floor whose top is at y = 0.
BodyHandle addFloor(PhysicsWorld& w) {
    BodyDesc d;
    d.shape = ShapeDesc::box({20.0f, 0.5f, 20.0f});
    d.pose.position = {0.0f, -0.5f, 0.0f};
    d.mass = 0.0f;
    d.userId = 1;
    return w.addBody(d);
}

// A cube of 1 m, since the box shape takes half extents; on the floor its centre rests at y = 0.5.
// The id defaults to 0, the same value userId() gives for a dead handle, so tests that look at ids
// pass their own.
BodyHandle addCrate(PhysicsWorld& w, glm::vec3 at, float mass = 100.0f, std::uint64_t id = 0) {
    BodyDesc d;
    d.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    d.pose.position = at;
    d.mass = mass;
    d.userId = id;
    return w.addBody(d);
}

void run(PhysicsWorld& w, float seconds) {
    // Rounded rather than cut off, because the float quotient can fall just below a whole number
    // and would lose a step. Calling step() directly also avoids the step limit of advance().
    const int steps = static_cast<int>(std::lround(seconds / PhysicsWorld::kFixedStep));
    for (int i = 0; i < steps; ++i) w.step();
}

// Compares the bytes with no tolerance, so even 0.0 and -0.0 count as different. This suits bodies
// that must not move at all and runs that must repeat exactly.
bool samePose(const Pose& a, const Pose& b) {
    return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
           std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
}

TEST(PhysicsWorld, AdvanceRunsWholeFixedStepsAndKeepsTheRemainder) {
    PhysicsWorld w;
    // With a step of 0.02 s, 0.05 s makes two steps and leaves 0.01 s, half a step. The next 0.01
    // s completes a third, and 0.019 s alone is not enough for another.
    EXPECT_EQ(w.advance(0.05f), 2);
    EXPECT_NEAR(w.interpolationAlpha(), 0.5f, 1e-4f);
    EXPECT_EQ(w.advance(0.01f), 1);
    EXPECT_EQ(w.advance(0.019f), 0);
    int total = 0;
    // The 0.019 s still held over keeps the sum clear of a step boundary on the low side, so small
    // rounding errors cannot cost one of the 50 steps.
    for (int i = 0; i < 50; ++i) total += w.advance(0.02f);
    EXPECT_EQ(total, 50);
    // Ten seconds would need 500 steps. The limit cuts this short, and an alpha below 1 shows that
    // no backlog of whole steps is kept.
    EXPECT_EQ(w.advance(10.0f), PhysicsWorld::kMaxStepsPerAdvance);
    EXPECT_LT(w.interpolationAlpha(), 1.0f);
}

TEST(PhysicsWorld, KinematicBodyIsNotPushedAndMovesAgainWhenDynamic) {
    PhysicsWorld w;
    w.setGravity({0.0f, 0.0f, 0.0f});
    const BodyHandle wall = addCrate(w, {0.0f, 0.5f, 0.0f}, 1000.0f);
    const BodyHandle ram = addCrate(w, {-3.0f, 0.5f, 0.0f}, 5000.0f);
    // The ram is five times as heavy, so a wall that were still dynamic would clearly be shoved
    // away.
    w.setKinematic(wall, true);
    const Pose before = w.pose(wall);
    w.setLinearVelocity(ram, {8.0f, 0.0f, 0.0f});
    run(w, 1.0f);
    EXPECT_TRUE(samePose(w.pose(wall), before));
    // The two half widths make the bodies touch with the ram at x = -1; the bound allows 0.1 m of
    // overlap. Unhindered, the ram would get to about x = 5.
    EXPECT_LT(w.pose(ram).position.x, -0.9f) << "the ram passed through";

    w.setKinematic(wall, false);
    EXPECT_FALSE(w.isKinematic(wall));
    // The blows taken while kinematic must not be stored up and released now.
    EXPECT_EQ(w.linearVelocity(wall), glm::vec3(0.0f));
    w.setLinearVelocity(ram, {8.0f, 0.0f, 0.0f});
    run(w, 1.0f);
    EXPECT_GT(w.pose(wall).position.x, 1.0f);
}

TEST(PhysicsWorld, KinematicBodyFollowsSetPoseAndIsNotMovedByGravity) {
    PhysicsWorld w;
    const BodyHandle b = addCrate(w, {0.0f, 5.0f, 0.0f});
    w.setKinematic(b, true);
    run(w, 0.5f);
    EXPECT_FLOAT_EQ(w.pose(b).position.y, 5.0f);
    w.setPose(b, Pose::at({2.0f, 7.0f, 1.0f}));
    run(w, 0.2f);
    // Exact equality: the pose that was set has to come back unchanged after ten steps, with no
    // pull from gravity.
    EXPECT_EQ(w.pose(b).position, glm::vec3(2.0f, 7.0f, 1.0f));
}

TEST(PhysicsWorld, LinearDragScalesVelocityEachStep) {
    struct Case {
        float drag;
        int steps;
    };
    for (const Case c : {Case{0.0f, 25}, Case{0.3f, 25}, Case{5.0f, 10}, Case{60.0f, 1}}) {
        PhysicsWorld w;
        w.setGravity({0.0f, 0.0f, 0.0f});
        const BodyHandle b = addCrate(w, {0.0f, 0.0f, 0.0f});
        w.setAngularDrag(b, 0.0f);
        w.setLinearDrag(b, c.drag);
        w.setLinearVelocity(b, {10.0f, 0.0f, 0.0f});
        for (int i = 0; i < c.steps; ++i) w.step();
        // Each step multiplies the speed by 1 - drag * step, and never by less than 0. A drag of 5
        // gives 0.9 per step, so 10 m/s falls to about 3.49 after ten steps; a drag of 60 would
        // give -0.2, which is clamped, so the body stops instead of turning back.
        const float expected =
            10.0f * static_cast<float>(std::pow(std::max(0.0, 1.0 - c.drag * double(PhysicsWorld::kFixedStep)), c.steps));
        EXPECT_NEAR(w.linearVelocity(b).x, expected, 1e-3f) << "drag " << c.drag;
    }
}

TEST(PhysicsWorld, FreezeAllHoldsABodyAgainstPushesAndGravity) {
    PhysicsWorld w;
    addFloor(w);
    const BodyHandle b = addCrate(w, {0.0f, 3.0f, 0.0f});
    w.setLinearVelocity(b, {2.0f, 0.0f, 0.0f});
    w.setAngularVelocity(b, {0.0f, 1.0f, 0.0f});
    // Frozen only after it has been given speed, so the freeze has to cancel motion already under
    // way.
    w.setConstraints(b, BodyConstraints::FreezeAll);
    const Pose held = w.pose(b);
    for (int i = 0; i < 50; ++i) {
        // On a crate of mass 100 this would add several metres per second at each step, yet the
        // pose must stay the same to the last bit.
        w.applyImpulse(b, {300.0f, 200.0f, -100.0f});
        w.step();
    }
    EXPECT_TRUE(samePose(w.pose(b), held));
    EXPECT_EQ(w.linearVelocity(b), glm::vec3(0.0f));

    w.setConstraints(b, BodyConstraints::None);
    run(w, 1.0f);
    EXPECT_LT(w.pose(b).position.y, 2.0f);
}

TEST(PhysicsWorld, FrozenAxesStayWhileOthersMove) {
    PhysicsWorld w;
    const BodyHandle b = addCrate(w, {0.0f, 3.0f, 0.0f});
    // Gravity is still on, so the height only holds if the frozen axis takes no pull. The
    // velocities set next include a spin that the rotation freeze has to swallow.
    w.setConstraints(b, BodyConstraints::FreezePositionY | BodyConstraints::FreezeRotation);
    w.setLinearVelocity(b, {1.0f, 0.0f, 2.0f});
    w.setAngularVelocity(b, {1.0f, 1.0f, 1.0f});
    run(w, 1.0f);
    const Pose p = w.pose(b);
    EXPECT_FLOAT_EQ(p.position.y, 3.0f);
    EXPECT_NEAR(p.position.x, 1.0f, 0.05f);
    EXPECT_NEAR(p.position.z, 2.0f, 0.05f);
    // A w of 1 is the identity rotation, so no turn about any axis has crept in.
    EXPECT_FLOAT_EQ(p.rotation.w, 1.0f);
}

TEST(PhysicsWorld, GravityAndMassPerBody) {
    PhysicsWorld w;
    const BodyHandle floating = addCrate(w, {0.0f, 5.0f, 0.0f});
    const BodyHandle falling = addCrate(w, {3.0f, 5.0f, 0.0f});
    w.setUseGravity(floating, false);
    w.setMass(floating, 10.0f);
    w.setKinematic(floating, true);  // round trip must keep both settings
    w.setKinematic(floating, false);
    run(w, 1.0f);
    EXPECT_FLOAT_EQ(w.pose(floating).position.y, 5.0f);
    EXPECT_LT(w.pose(falling).position.y, 1.0f);
    EXPECT_FLOAT_EQ(w.mass(floating), 10.0f);
    w.applyImpulse(floating, {20.0f, 0.0f, 0.0f});
    // An impulse of 20 on a mass of 10 gives 2 m/s. Had the round trip brought back the original
    // mass of 100, it would be 0.2.
    EXPECT_NEAR(w.linearVelocity(floating).x, 2.0f, 1e-5f);
    w.setUseGravity(floating, true);
    run(w, 1.0f);
    EXPECT_LT(w.pose(floating).position.y, 1.0f);
}

TEST(PhysicsWorld, BodySetThreeUnitsUpFallsAndRestsWhenMadeDynamic) {
    PhysicsWorld w;
    addFloor(w);
    const BodyHandle b = addCrate(w, {0.0f, 0.5f, 0.0f}, 12000.0f);
    run(w, 0.5f);
    w.setKinematic(b, true);
    // Lifted by 3 m and turned about the vertical axis only, so the crate comes down flat and its
    // x and z should hardly change.
    w.setPose(b, Pose::at({4.0f, 3.5f, 2.0f}, glm::angleAxis(0.3f, glm::vec3(0.0f, 1.0f, 0.0f))));
    run(w, 0.5f);
    EXPECT_FLOAT_EQ(w.pose(b).position.y, 3.5f);
    w.setKinematic(b, false);
    // The 3 m fall takes about 0.8 s, which leaves some 2 s to settle before the speed is checked.
    run(w, 3.0f);
    const Pose p = w.pose(b);
    EXPECT_NEAR(p.position.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.position.x, 4.0f, 0.02f);
    EXPECT_NEAR(p.position.z, 2.0f, 0.02f);
    EXPECT_LT(glm::length(w.linearVelocity(b)), 0.05f);
}

TEST(PhysicsWorld, StaleHandlesAreDeadEvenWhenTheirSlotIsReused) {
    PhysicsWorld w;
    const BodyHandle a = addCrate(w, {0.0f, 0.0f, 0.0f}, 1.0f, 7);
    w.removeBody(a);
    EXPECT_FALSE(w.isAlive(a));
    const BodyHandle b = addCrate(w, {0.0f, 0.0f, 0.0f}, 1.0f, 8);
    // The slot is reused, so the index alone cannot tell the two handles apart; the checks below
    // need the rest of the handle to differ.
    EXPECT_EQ(a.index, b.index);
    EXPECT_FALSE(w.isAlive(a));
    EXPECT_TRUE(w.isAlive(b));
    // Reading through a dead handle gives a neutral 0 instead of the id of the slot's new owner.
    EXPECT_EQ(w.userId(a), 0u);
    EXPECT_EQ(w.userId(b), 8u);
    w.setPose(a, Pose::at({9.0f, 9.0f, 9.0f}));  // must not touch b
    EXPECT_EQ(w.pose(b).position, glm::vec3(0.0f));
    EXPECT_EQ(w.bulletBody(a), nullptr);
    EXPECT_FALSE(w.isAlive(BodyHandle{}));

    const TriggerHandle t = w.addTrigger(TriggerDesc{});
    w.removeTrigger(t);
    EXPECT_FALSE(w.isAlive(t));
    EXPECT_TRUE(w.isAlive(w.addTrigger(TriggerDesc{})));
}

TEST(PhysicsWorld, KinematicPairsAreNotTested) {
    PhysicsWorld w;
    const BodyHandle a = addCrate(w, {0.0f, 0.0f, 0.0f});
    // Only 0.3 m apart, the 1 m crates overlap deeply, so a missing contact cannot be due to
    // distance.
    const BodyHandle b = addCrate(w, {0.3f, 0.0f, 0.0f});
    w.setKinematic(a, true);
    w.setKinematic(b, true);
    w.step();
    // A manifold is where Bullet keeps the contact points of a pair. None at all means the pair
    // was left out before any contact was computed; one appears as soon as either body is dynamic,
    // without moving anything.
    EXPECT_EQ(w.bulletWorld().getDispatcher()->getNumManifolds(), 0);
    w.setKinematic(b, false);
    w.step();
    EXPECT_EQ(w.bulletWorld().getDispatcher()->getNumManifolds(), 1);
}

// Drives the same little pile of crates and a kinematic sweeper; returns every pose.
std::vector<Pose> runPile() {
    PhysicsWorld w;
    addFloor(w);
    std::vector<BodyHandle> crates;
    // Four layers of three crates, 1.05 m apart in height. Within a layer they are only 0.3 m
    // apart and so start inside one another; the solver has to push them apart, which gives it
    // plenty of work whose order could show in the result.
    for (int i = 0; i < 12; ++i)
        crates.push_back(addCrate(w, {0.3f * float(i % 3), 0.6f + 1.05f * float(i / 3), 0.2f * float(i % 2)}, 50.0f + float(i)));
    const BodyHandle sweeper = addCrate(w, {-4.0f, 0.5f, 0.0f});
    w.setKinematic(sweeper, true);
    for (int s = 0; s < 150; ++s) {
        // The target is set before each step: 0.04 m per 0.02 s step is 2 m/s, from x = -4 to x =
        // 1.96 at the end.
        w.moveKinematic(sweeper, Pose::at({-4.0f + 0.04f * float(s), 0.5f, 0.0f}));
        w.step();
    }
    std::vector<Pose> poses;
    for (BodyHandle c : crates) poses.push_back(w.pose(c));
    return poses;
}

TEST(PhysicsWorld, SameCallsGiveBitwiseSamePoses) {
    // Each run builds its own world, so the second can only match if nothing carries over and the
    // order of work is the same.
    const std::vector<Pose> a = runPile();
    const std::vector<Pose> b = runPile();
    ASSERT_EQ(a.size(), b.size());
    bool anyMoved = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(samePose(a[i], b[i])) << "crate " << i;
        // The crates start at x = 0.6 at most. Without this check two piles that never moved would
        // pass as well.
        anyMoved = anyMoved || a[i].position.x > 1.0f;
    }
    EXPECT_TRUE(anyMoved) << "the sweeper should have shoved the pile";
}

TEST(PhysicsWorld, RaysReportWhatTheyHitAndSkipVolumes) {
    PhysicsWorld w;
    std::vector<StaticBox> city;
    city.push_back({{1.0f, 5.0f, 1.0f}, Pose::at({10.0f, 5.0f, 0.0f}), 101});
    city.push_back({{1.0f, 5.0f, 1.0f}, Pose::at({20.0f, 5.0f, 0.0f}), 102});
    w.addStaticBoxes(city, 100);
    const BodyHandle car = addCrate(w, {5.0f, 1.0f, 0.0f}, 1000.0f, 55);
    // Nothing holds the car up here, so gravity is turned off to keep it in line with the rays
    // during the step.
    w.setGravity({0.0f, 0.0f, 0.0f});
    TriggerDesc volume;
    // The volume lies at x = 2, ahead of the car on the ray's way, so a ray that saw volumes would
    // stop there first.
    volume.pose.position = {2.0f, 1.0f, 0.0f};
    w.addTrigger(volume);
    w.step();

    const auto solid = w.raycast({0.0f, 1.0f, 0.0f}, {30.0f, 1.0f, 0.0f}, RayFilter::Solid);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->userId, 55u);
    EXPECT_EQ(solid->body, car);
    // The car's centre is at x = 5 and its half width is 0.5, so the ray from x = 0 meets it after
    // 4.5 m.
    EXPECT_NEAR(solid->distance, 4.5f, 1e-4f);

    const auto scenery = w.raycast({0.0f, 1.0f, 0.0f}, {30.0f, 1.0f, 0.0f}, RayFilter::StaticOnly);
    ASSERT_TRUE(scenery);
    EXPECT_EQ(scenery->userId, 101u);
    EXPECT_NEAR(scenery->point.x, 9.0f, 1e-4f);
    // The box at x = 10 is met on its near side at x = 9, and the normal points back towards the
    // start of the ray.
    EXPECT_NEAR(scenery->normal.x, -1.0f, 1e-3f);

    const auto ignoring = w.raycast({0.0f, 1.0f, 0.0f}, {30.0f, 1.0f, 0.0f}, RayFilter::Solid, car);
    ASSERT_TRUE(ignoring);
    EXPECT_EQ(ignoring->userId, 101u);
    const auto between = w.raycast({15.0f, 1.0f, 0.0f}, {30.0f, 1.0f, 0.0f}, RayFilter::StaticOnly);
    ASSERT_TRUE(between);
    EXPECT_EQ(between->userId, 102u);
    // At a height of 20 m the ray passes over the buildings, which end at y = 10; a miss gives an
    // empty result.
    EXPECT_FALSE(w.raycast({0.0f, 20.0f, 0.0f}, {30.0f, 20.0f, 0.0f}));
}


TEST(PhysicsWorld, BoxesComeToRestOnAStaticMeshAndRaysHitIt) {
    PhysicsWorld w;
    // A 20 m square of two triangles, tilted a little so a wrong winding or offset shows.
    const std::vector<glm::vec3> v{{-10, 0, -10}, {10, 0, -10}, {10, 1, 10}, {-10, 1, 10}};
    BodyDesc ground;
    ground.shape = ShapeDesc::mesh(v, {0, 2, 1, 0, 3, 2});
    ground.userId = 3;
    const BodyHandle mesh = w.addBody(ground);
    // No mass was set to ask for this: a mesh body is static from its description here.
    EXPECT_TRUE(w.isStatic(mesh));
    BodyDesc crate;
    crate.shape = ShapeDesc::box({0.5f, 0.5f, 0.5f});
    crate.pose.position = {0.0f, 3.0f, 0.0f};
    // High friction keeps the crate from creeping down the slope, as the speed check below needs
    // it at rest.
    crate.friction = 1.0f;
    const BodyHandle b = w.addBody(crate);
    run(w, 3.0f);
    // The ground rises 1 m over 20 m, a slope of 0.05, and is 0.5 m high in the middle. The crate
    // lies flat on the slope, so its centre is 0.5 / cos(slope angle) above that, at about y =
    // 1.0006.
    EXPECT_NEAR(w.pose(b).position.y, 0.5f + 0.5f / std::cos(std::atan(0.05f)), 0.05f);
    EXPECT_LT(glm::length(w.linearVelocity(b)), 0.05f);

    const auto hit = w.raycast({5.0f, 10.0f, 5.0f}, {5.0f, -10.0f, 5.0f}, RayFilter::StaticOnly);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userId, 3u);
    // At z = 5 the ray is 15 m from the low edge, and 15 * 0.05 = 0.75.
    EXPECT_NEAR(hit->point.y, 0.75f, 1e-3f);
}

// Trigger volumes ----------------------------------------------------------

struct PhysicsWorldTriggers : ::testing::Test {
    // There is no floor, so gravity is off. The gate reaches 1 m from the origin along x and the
    // car is 0.5 m in half width, so they overlap while the car's centre is between x = -1.5 and
    // 1.5; it starts outside at x = -5.
    PhysicsWorld w;
    TriggerHandle gate;
    BodyHandle car;

    void SetUp() override {
        w.setGravity({0.0f, 0.0f, 0.0f});
        TriggerDesc d;
        d.halfExtents = {1.0f, 2.0f, 2.0f};
        d.pose.position = {0.0f, 0.0f, 0.0f};
        d.userId = 900;
        gate = w.addTrigger(d);
        car = addCrate(w, {-5.0f, 0.0f, 0.0f}, 1000.0f, 42);
        w.setAngularDrag(car, 0.0f);
    }

    // Events of the given type for the gate and the car.
    static int count(const std::vector<TriggerEvent>& events, TriggerEvent::Type type) {
        // Looks at the type alone and adds each match as 1. It suits tests in which the gate and
        // the car are the only things that can meet.
        int n = 0;
        for (const auto& e : events) n += e.type == type;
        return n;
    }
};

TEST_F(PhysicsWorldTriggers, PassingThroughReportsOneEnterAndOneExit) {
    w.setLinearVelocity(car, {5.0f, 0.0f, 0.0f});
    std::vector<TriggerEvent> all;
    // 150 steps are 3 s, so at 5 m/s the car travels up to 15 m, well past the far side.
    // Collecting after each step keeps the events in order.
    for (int i = 0; i < 150; ++i) {
        w.step();
        for (const auto& e : w.takeEvents()) all.push_back(e);
    }
    ASSERT_GT(w.pose(car).position.x, 5.0f);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].type, TriggerEvent::Type::Enter);
    EXPECT_EQ(all[1].type, TriggerEvent::Type::Exit);
    for (const auto& e : all) {
        EXPECT_EQ(e.trigger, gate);
        EXPECT_EQ(e.triggerId, 900u);
        EXPECT_EQ(e.otherBody, car);
        EXPECT_EQ(e.otherId, 42u);
        // The other side is a body here, so the field for a volume stays unset.
        EXPECT_FALSE(e.otherTrigger.isSet());
    }
}

TEST_F(PhysicsWorldTriggers, StayingInsideReportsNothingMore) {
    w.setPose(car, Pose::at({0.2f, 0.0f, 0.0f}));
    run(w, 0.1f);
    // Taking the events also empties the queue, so the later check sees only what happens after
    // this point. The switch to kinematic must not count as leaving and entering again.
    EXPECT_EQ(count(w.takeEvents(), TriggerEvent::Type::Enter), 1);
    w.setKinematic(car, true);  // a kinematic body counts as well, and does not drift
    run(w, 2.0f);
    EXPECT_TRUE(w.takeEvents().empty());
}

TEST(PhysicsWorldTriggerShapes, EveryShapeIsSeenDeepInsideAndAtTheEdge) {
    const std::vector<ShapeDesc> shapes{ShapeDesc::box({0.4f, 0.4f, 0.4f}), ShapeDesc::sphere(0.4f),
                                        ShapeDesc::capsule(0.3f, 1.8f)};
    for (const auto kind : {TriggerDesc::Kind::Box, TriggerDesc::Kind::Sphere}) {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            // At 0 the shape lies wholly within the trigger and touches none of its surface, which
            // a test of surfaces alone would miss. At 2.7 even the thinnest shape, the capsule of
            // radius 0.3, straddles the edge at 3.
            for (const float x : {0.0f, 2.7f}) {  // centred, and just poking in
                PhysicsWorld w;
                w.setGravity({0.0f, 0.0f, 0.0f});
                TriggerDesc t;
                t.kind = kind;
                // Both sizes are set, so the same description serves the box and the sphere.
                t.halfExtents = {3.0f, 3.0f, 3.0f};
                t.radius = 3.0f;
                w.addTrigger(t);
                BodyDesc d;
                d.shape = shapes[i];
                d.pose.position = {x, 0.0f, 0.0f};
                d.kinematic = true;
                w.addBody(d);
                run(w, 0.1f);
                const auto events = w.takeEvents();
                ASSERT_EQ(events.size(), 1u) << "trigger kind " << int(kind) << " shape " << i << " at " << x;
                EXPECT_EQ(events[0].type, TriggerEvent::Type::Enter);
            }
        }
    }
}

TEST_F(PhysicsWorldTriggers, DisablingEndsContactsSilentlyAndReenablingEntersAgain) {
    w.setPose(car, Pose::at({0.0f, 0.0f, 0.0f}));
    run(w, 0.1f);
    ASSERT_EQ(count(w.takeEvents(), TriggerEvent::Type::Enter), 1);

    w.setEnabled(gate, false);
    run(w, 0.5f);
    // The car is still in place, yet no exit is reported: switching the gate off drops the contact
    // without a word, so code that counts entries and exits has to allow for this.
    EXPECT_TRUE(w.takeEvents().empty());
    w.setEnabled(gate, true);
    run(w, 0.1f);
    auto events = w.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, TriggerEvent::Type::Enter);

    // The same holds for the body side.
    w.setEnabled(car, false);
    run(w, 0.5f);
    EXPECT_TRUE(w.takeEvents().empty());
    w.setEnabled(car, true);
    run(w, 0.1f);
    events = w.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, TriggerEvent::Type::Enter);
}

TEST_F(PhysicsWorldTriggers, RemovingWhileEventsArePendingIsSafe) {
    w.setPose(car, Pose::at({0.0f, 0.0f, 0.0f}));
    run(w, 0.1f);
    // The entry is still queued when both sides go. It has to stay readable, but its handles are
    // dead by then, so a receiver must check isAlive() before using them. The removal itself adds
    // no exit.
    w.removeBody(car);
    w.removeTrigger(gate);
    const auto events = w.takeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(w.isAlive(events[0].otherBody));
    EXPECT_FALSE(w.isAlive(events[0].trigger));
    run(w, 0.2f);
    EXPECT_TRUE(w.takeEvents().empty());
}

TEST_F(PhysicsWorldTriggers, VolumeCarriedByABodyMeetsBodiesAndVolumesButNotItsOwner) {
    const BodyHandle bus = addCrate(w, {0.0f, 0.0f, 10.0f}, 12000.0f, 7);
    TriggerDesc own;
    own.halfExtents = {1.5f, 1.5f, 1.5f};
    // The volume goes along with the bus and reaches 1.5 m from its centre, 1 m further than the
    // body, which lies entirely inside it.
    own.attachedTo = bus;
    own.userId = 70;
    const TriggerHandle busVolume = w.addTrigger(own);
    w.setPose(car, Pose::at({0.0f, 0.0f, 16.0f}));
    run(w, 0.1f);
    EXPECT_TRUE(w.takeEvents().empty()) << "a volume must not report its own body";

    // Bus drives towards the parked car: its volume meets the car before the bodies touch.
    w.setLinearVelocity(bus, {0.0f, 0.0f, 5.0f});
    bool metCar = false;
    // The volume touches the car, whose near side is at z = 15.5, when the bus is at z = 14; the
    // bodies would touch at z = 15. The 4 m take about 40 steps at 5 m/s, so 60 are enough.
    for (int i = 0; i < 60 && !metCar; ++i) {
        w.step();
        for (const auto& e : w.takeEvents())
            metCar = metCar || (e.trigger == busVolume && e.otherBody == car && e.type == TriggerEvent::Type::Enter);
    }
    EXPECT_TRUE(metCar);
    EXPECT_LT(w.pose(bus).position.z, 14.9f) << "the volume should reach the car before the body does";

    // Back through the gate: the gate sees the bus body and the bus volume meets the gate.
    w.setPose(car, Pose::at({0.0f, 0.0f, 40.0f}));
    w.setPose(bus, Pose::at({0.0f, 0.0f, 6.0f}));
    w.setLinearVelocity(bus, {0.0f, 0.0f, -5.0f});
    bool gateSawBus = false, volumesMet = false;
    // From z = 6 the bus covers 10 m in these 2 s. Its volume meets the gate's edge at z = 2 when
    // the bus is at 3.5, and its body follows at 2.5.
    for (int i = 0; i < 100; ++i) {
        w.step();
        for (const auto& e : w.takeEvents()) {
            if (e.type != TriggerEvent::Type::Enter) continue;
            // Both events come from the gate, and the id tells them apart: 7 is the bus body, 70
            // the volume it carries.
            gateSawBus = gateSawBus || (e.trigger == gate && e.otherId == 7u);
            volumesMet = volumesMet || (e.trigger == gate && e.otherTrigger == busVolume && e.otherId == 70u);
        }
    }
    EXPECT_TRUE(gateSawBus);
    EXPECT_TRUE(volumesMet);
}

}  // namespace
}  // namespace cb
