/*
 * Drives the four garage buses through a physics world and checks speed, gears, braking, steering,
 * slopes, kerbs and collisions. A test usually lays the ground, sets a bus on it, lets it settle
 * for a moment, then sets an input and steps the world in fixed steps while reading the bus's
 * state. An input stays in force until the next setInput(), so what accelerateTo() and
 * brakeToStop() leave pressed carries on into the code after them. The bus faces -Z with +X on its
 * right.
 */
#include "platform/drive/BusVehicle.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/models/BusTunings.h"
#include "platform/physics/PhysicsWorld.h"

// The four buses of the garage on the driving package's vehicle.
namespace cb {
namespace {

// Takes half extents, so {40, 0.075, 30} is a step 15 cm high. A mass of 0 makes the body static,
// which ground, ramps and kerbs need.
void addBox(PhysicsWorld& w, glm::vec3 half, const Pose& pose) {
    BodyDesc d;
    d.shape = ShapeDesc::box(half);
    d.pose = pose;
    d.mass = 0.0f;
    w.addBody(d);
}

// Flat ground with its top at y = 0, long enough along -Z for any run here.
void addGround(PhysicsWorld& w) { addBox(w, {150.0f, 0.5f, 600.0f}, Pose::at({0.0f, -0.5f, -450.0f})); }

// Rounds to the nearest whole step, so a duration that falls just short of a multiple in floating
// point does not lose a step. The callback runs after each step and sees the state that step
// produced; an input it sets acts from the next one.
void run(PhysicsWorld& w, float seconds, const std::function<void()>& each = {}) {
    const int steps = static_cast<int>(std::lround(seconds / PhysicsWorld::kFixedStep));
    for (int i = 0; i < steps; ++i) {
        w.step();
        if (each) each();
    }
}

// The height of the bus's own up vector, which is the cosine of its tilt: 1 is upright and 0 is on
// its side. A limit of 0.9 allows about 26 degrees, 0.95 about 18 and 0.99 about 8.
float upness(const BusVehicle& bus) { return (bus.pose().rotation * glm::vec3(0.0f, 1.0f, 0.0f)).y; }
glm::vec3 heading(const BusVehicle& bus) { return bus.pose().rotation * glm::vec3(0.0f, 0.0f, -1.0f); }

// Full throttle from rest until `kmh`; returns the seconds it took, or -1.
float accelerateTo(PhysicsWorld& w, BusVehicle& bus, float kmh, float limit = 40.0f) {
    // The input's fields are throttle, brake, steering and hand brake, in that order. The throttle
    // is still down when this returns.
    bus.setInput({1.0f, 0.0f, 0.0f, false});
    for (int i = 0; i * PhysicsWorld::kFixedStep < limit; ++i) {
        // The speed is read before the step, so a bus that is already fast enough gives 0. The
        // limit counts simulated seconds, not real ones.
        if (bus.speedKmh() >= kmh) return float(i) * PhysicsWorld::kFixedStep;
        w.step();
    }
    return -1.0f;
}

// Full brake until stopped; returns the distance covered.
float brakeToStop(PhysicsWorld& w, BusVehicle& bus) {
    const glm::vec3 from = bus.pose().position;
    bus.setInput({0.0f, 1.0f, 0.0f, false});
    // The bus must be moving forward when this is called: speed() is negative in reverse and would
    // end the loop at once. The brake stays pressed afterwards, which the reversing test makes use
    // of.
    for (int i = 0; i < 1000 && bus.speed() > 0.01f; ++i) w.step();
    EXPECT_LE(bus.speed(), 0.01f);
    return glm::length(bus.pose().position - from);
}

TEST(BusVehicle, ReachesItsTopSpeedWithTheGearboxInTopGear) {
    for (int n = 0; n < models::kBusCount; ++n) {
        PhysicsWorld w;
        addGround(w);
        BusVehicle bus(w, models::busTuning(n), Pose{});
        // Half a second at rest lets the bus settle on its wheels before the idle speed and first
        // gear are checked.
        run(w, 0.5f);
        EXPECT_NEAR(bus.engineRpm(), bus.tuning().idleRpm, 20.0f);
        EXPECT_EQ(bus.gear(), 1);
        float maxRpm = 0.0f;
        bus.setInput({1.0f, 0.0f, 0.0f, false});
        // The engine speed is sampled after every step because its peaks may come just before a
        // gear change and be gone by the end of the run.
        run(w, 40.0f, [&] { maxRpm = std::max(maxRpm, bus.engineRpm()); });
        EXPECT_NEAR(bus.speedKmh(), bus.tuning().topSpeed, 3.0f) << "bus " << n;
        EXPECT_EQ(bus.gear(), BusTuning::kGears);
        EXPECT_LE(maxRpm, bus.tuning().maxRpm);
        // Shows that the engine really revved, so the upper limit is not met by a bus that merely
        // idles.
        EXPECT_GT(maxRpm, 2000.0f);
        EXPECT_NEAR(bus.pose().position.x, 0.0f, 0.5f) << "a straight run should stay straight";
    }
    EXPECT_NEAR(models::busTuning(0).topSpeed, 60.0f, 3.0f);
    EXPECT_NEAR(models::busTuning(3).topSpeed, 80.0f, 3.0f);
}

TEST(BusVehicle, BetterBusesPullAndStopHarderAndRateHigher) {
    // The starting values are beaten by any real result, so bus 0 passes the comparisons; ratings
    // lie between 0 and 1, hence the -1s.
    float lastTime = 1e9f, lastDistance = 1e9f;
    models::BusRatings last{-1.0f, -1.0f, -1.0f};
    for (int n = 0; n < models::kBusCount; ++n) {
        PhysicsWorld w;
        addGround(w);
        BusVehicle bus(w, models::busTuning(n), Pose{});
        run(w, 0.2f);
        const float t50 = accelerateTo(w, bus, 50.0f);
        ASSERT_GT(t50, 0.0f) << "bus " << n << " never reached 50 km/h";
        const float stop = brakeToStop(w, bus);
        EXPECT_LT(t50, lastTime) << "bus " << n;
        EXPECT_LT(stop, lastDistance) << "bus " << n;
        // 50 km/h is about 13.9 m/s, so stopping within 10 to 25 m means an average deceleration
        // of roughly 9.6 to 3.9 m/s².
        EXPECT_GT(stop, 10.0f);
        EXPECT_LT(stop, 25.0f);
        lastTime = t50;
        lastDistance = stop;

        const models::BusRatings r = models::garageRatings(bus.tuning());
        for (float v : {r.acceleration, r.handling, r.braking}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
        EXPECT_GT(r.acceleration, last.acceleration);
        EXPECT_GT(r.handling, last.handling);
        EXPECT_GT(r.braking, last.braking);
        last = r;
    }
    // After the loop this holds the time of the last bus, the quickest of them.
    EXPECT_LT(lastTime, 12.0f);
}

TEST(BusVehicle, HoldsStillOnATenPercentSlope) {
    // The ramp rises towards -Z, the way the bus faces.
    const glm::quat tilt = glm::angleAxis(std::atan(0.1f), glm::vec3(1.0f, 0.0f, 0.0f));
    // The slab is centred on the origin and half a metre thick either way, so normal * 0.5 is the
    // middle of its sloping top. The bus is placed there with the same tilt of about 5.7 degrees.
    const glm::vec3 normal = tilt * glm::vec3(0.0f, 1.0f, 0.0f);
    struct Case {
        const char* name;
        VehicleInput input;
        bool rollBackFirst;
    };
    for (const Case& c : {Case{"no input", {}, false}, Case{"hand brake", {0.0f, 0.0f, 0.0f, true}, false},
                          Case{"hand brake after rolling back", {0.0f, 0.0f, 0.0f, true}, true}}) {
        PhysicsWorld w;
        addBox(w, {20.0f, 0.5f, 100.0f}, Pose::at({0.0f, 0.0f, 0.0f}, tilt));
        BusVehicle bus(w, models::busTuning(0), Pose::at(normal * 0.5f, tilt));
        if (c.rollBackFirst) {
            bus.setInput({0.0f, 0.0f, 0.0f, false});
            w.setLinearVelocity(bus.body(), -heading(bus) * 3.0f);  // rolling back downhill
            run(w, 1.0f);
            // Without this the third case could pass with a bus that had already stopped by
            // itself, and would say nothing about the hand brake catching a rolling one.
            ASSERT_LT(bus.speed(), -0.5f) << "should be rolling back before the brake";
        }
        bus.setInput(c.input);
        // Three seconds are allowed for coming to rest; the position and peak speed are measured
        // over the next ten, so a slow creep shows up as well as a jerk.
        run(w, 3.0f);
        EXPECT_FALSE(bus.isReversing()) << c.name;
        const glm::vec3 from = bus.pose().position;
        float maxSpeed = 0.0f;
        run(w, 10.0f, [&] { maxSpeed = std::max(maxSpeed, std::fabs(bus.speed())); });
        EXPECT_LT(glm::length(bus.pose().position - from), 0.03f) << c.name;
        EXPECT_LT(maxSpeed, 0.05f) << c.name;
        EXPECT_TRUE(bus.isHeld()) << c.name;
    }
}

TEST(BusVehicle, StandsStillWithoutInputAndClimbsWhenDriven) {
    PhysicsWorld w;
    addGround(w);
    BusVehicle bus(w, models::busTuning(1), Pose::at({3.0f, 0.0f, -5.0f}));
    run(w, 1.0f);
    const Pose rest = bus.pose();
    EXPECT_NEAR(rest.position.y, 0.0f, 0.01f) << "pose() is the ground point under the bus";
    float maxTurn = 0.0f;
    // The peak turning speed catches a bus that shakes on its wheels and still ends where it
    // began, which the distance check would miss.
    run(w, 10.0f, [&] { maxTurn = std::max(maxTurn, glm::length(w.angularVelocity(bus.body()))); });
    EXPECT_LT(glm::length(bus.pose().position - rest.position), 0.01f);
    EXPECT_LT(maxTurn, 0.01f) << "jitter at rest";
    EXPECT_EQ(bus.wheelsOnGround(), 4);
    EXPECT_TRUE(bus.isOnGround());
}

TEST(BusVehicle, BrakeAtAStandstillReverses) {
    PhysicsWorld w;
    addGround(w);
    BusVehicle bus(w, models::busTuning(0), Pose{});
    run(w, 0.2f);
    accelerateTo(w, bus, 30.0f);
    brakeToStop(w, bus);
    // The brake is still down from brakeToStop(). At 0.3 s the bus must still be held, and by 0.8
    // s in all it must be reversing.
    run(w, 0.3f);  // the pedal that stopped it holds it a moment...
    EXPECT_FALSE(bus.isReversing());
    EXPECT_NEAR(bus.speed(), 0.0f, 0.02f);
    run(w, 0.5f);  // ...then, kept down, backs the bus up
    EXPECT_TRUE(bus.isReversing());

    // A fresh press at a standstill reverses at once: a bus-length back in about 2 s.
    bus.setInput({0.0f, 0.0f, 0.0f, true});
    // The hand brake ends the reversing, then one step with no pedals pressed separates the two
    // brake presses, so that the next one counts as fresh.
    run(w, 3.0f);
    ASSERT_NEAR(bus.speed(), 0.0f, 0.02f);
    bus.setInput({});
    w.step();
    const glm::vec3 from = bus.pose().position;
    bus.setInput({0.0f, 1.0f, 0.0f, false});
    float took = -1.0f;
    for (int i = 0; i < 250 && took < 0.0f; ++i) {
        w.step();
        // The distance is checked after the step, so i + 1 steps have passed. If 12 m is not
        // reached within 250 steps, took stays at -1 and fails the lower limit.
        if (glm::length(bus.pose().position - from) >= 12.0f) took = float(i + 1) * PhysicsWorld::kFixedStep;
    }
    EXPECT_GT(took, 1.5f);
    EXPECT_LT(took, 2.6f);
    EXPECT_TRUE(bus.isReversing());
    EXPECT_EQ(bus.gear(), -1);
    EXPECT_NEAR(bus.pose().position.x, from.x, 0.05f) << "backs up straight";
    run(w, 3.0f);
    // speedKmh() is negative in reverse, so the limit on backing speed is a lower bound, with 0.5
    // km/h to spare.
    EXPECT_GE(bus.speedKmh(), -bus.tuning().reverseTopSpeed - 0.5f);

    // Throttle while rolling back brakes first, then drives forward.
    bus.setInput({1.0f, 0.0f, 0.0f, false});
    run(w, 4.0f);
    EXPECT_GT(bus.speedKmh(), 5.0f);

    // Let go while backing at full speed: still in reverse while it rolls, and it stops
    // within a few metres rather than coasting on.
    brakeToStop(w, bus);
    bus.setInput({});
    run(w, 1.0f);
    bus.setInput({0.0f, 1.0f, 0.0f, false});
    run(w, 4.0f);
    // Makes sure the bus is backing at nearly full speed before the pedal is released, otherwise
    // the short stopping distance would prove little.
    ASSERT_LT(bus.speedKmh(), -bus.tuning().reverseTopSpeed + 2.0f);
    bus.setInput({});
    const glm::vec3 letGo = bus.pose().position;
    run(w, 0.3f);
    EXPECT_TRUE(bus.isReversing()) << "shows R while it still rolls back";
    run(w, 4.0f);
    EXPECT_NEAR(bus.speed(), 0.0f, 0.05f);
    EXPECT_FALSE(bus.isReversing());
    EXPECT_LT(glm::length(bus.pose().position - letGo), 6.0f);
}

TEST(BusVehicle, SteeringIsSmoothedAndTighterAtLowSpeed) {
    PhysicsWorld w;
    addGround(w);
    const BusTuning tuning = models::busTuning(0);
    BusVehicle bus(w, tuning, Pose{});
    bus.setInput({0.0f, 0.0f, 1.0f, false});
    // One step is enough to show the smoothing: the wheels have begun to turn but are below 5
    // degrees, and two seconds later they are close to full lock.
    w.step();
    EXPECT_GT(bus.steeringAngle(), 0.0f);
    EXPECT_LT(bus.steeringAngle(), 5.0f);
    run(w, 2.0f);
    EXPECT_NEAR(bus.steeringAngle(), tuning.maxSteer, 0.5f);

    // The wheels are straightened first so that the run up to speed is straight. The target is 2
    // km/h under the top, which the bus nears more and more slowly.
    bus.setInput({0.0f, 0.0f, 0.0f, false});
    run(w, 2.0f);
    accelerateTo(w, bus, tuning.topSpeed - 2.0f);
    bus.setInput({1.0f, 0.0f, -1.0f, false});
    run(w, 1.0f);
    // Steering left gives negative angles. With a steerAtTopSpeed of 10, for example, the angle
    // must lie between -15 and -9.
    EXPECT_LT(bus.steeringAngle(), -tuning.steerAtTopSpeed * 0.9f);
    EXPECT_GT(bus.steeringAngle(), -tuning.steerAtTopSpeed * 1.5f);
}

TEST(BusVehicle, FullLockAtTopSpeedTurnsRightWithoutTipping) {
    PhysicsWorld w;
    addGround(w);
    BusVehicle bus(w, models::busTuning(3), Pose::at({0.0f, 0.0f, 100.0f}));
    run(w, 0.2f);
    ASSERT_GT(accelerateTo(w, bus, 76.0f), 0.0f);
    bus.setInput({1.0f, 0.0f, 1.0f, false});
    float lowest = 1.0f;
    int airborne = 0;
    const glm::vec3 startHeading = heading(bus);
    const glm::vec3 startPos = bus.pose().position;
    run(w, 6.0f, [&] {
        lowest = std::min(lowest, upness(bus));
        // The comparison adds 1 for each step with fewer than two wheels on the ground, so even a
        // brief hop is counted.
        airborne += bus.wheelsOnGround() < 2;
    });
    EXPECT_GT(lowest, 0.9f);
    EXPECT_EQ(airborne, 0);
    // A negative dot product between the old and new headings means they are more than 90 degrees
    // apart.
    EXPECT_LT(glm::dot(heading(bus), startHeading), 0.0f) << "should have turned more than a quarter circle";
    EXPECT_GT(bus.pose().position.x, startPos.x + 10.0f) << "steer +1 turns right, towards +X";
    EXPECT_EQ(bus.wheelsOnGround(), 4);
}

TEST(BusVehicle, KerbDoesNotTipIt) {
    // The angles are in radians: square on, then about 34 and 69 degrees, where one front wheel
    // climbs the step before the other.
    for (const float yaw : {0.0f, 0.6f, 1.2f}) {
        PhysicsWorld w;
        addGround(w);
        // A 15 cm step across the road, met square on or at an angle.
        addBox(w, {40.0f, 0.075f, 30.0f}, Pose::at({0.0f, 0.075f, -70.0f}, glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f))));
        BusVehicle bus(w, models::busTuning(3), Pose{});
        run(w, 0.2f);
        float lowest = 1.0f;
        bus.setInput({1.0f, 0.0f, 0.0f, false});
        run(w, 9.0f, [&] { lowest = std::min(lowest, upness(bus)); });
        EXPECT_GT(lowest, 0.95f) << "yaw " << yaw;
        EXPECT_NEAR(bus.pose().position.y, 0.15f, 0.04f) << "yaw " << yaw << ": should be up on the kerb";
        EXPECT_GT(bus.speedKmh(), 40.0f) << "yaw " << yaw;
    }
}

TEST(BusVehicle, BrushesPastStreetFurnitureButNotThroughIt) {
    // A post or a shelter that the bus's front corner catches by `overlap` metres, at 15 km/h
    // with the throttle held on; a building the same.
    struct Case {
        const char* name;
        glm::vec3 half;
        float overlap;
        bool yielding;
        bool passes;
    };
    for (const Case& c : {Case{"lamp post clipped", {0.12f, 3.1f, 0.12f}, 0.3f, true, true},
                          Case{"shelter clipped", {0.9f, 1.25f, 2.0f}, 0.6f, true, true},
                          Case{"lamp post hit square", {0.12f, 3.1f, 0.12f}, 1.3f, true, false},
                          Case{"building corner clipped", {4.0f, 5.0f, 4.0f}, 0.3f, false, false}}) {
        PhysicsWorld w;
        addGround(w);
        // 1.275 is where the side of a bus centred on x = 0 lies, so the box's near face sits
        // overlap metres inside it. For the clipped lamp post the centre is at 1.095 and the near
        // face at 0.975. With an overlap of 1.3 the post stands almost in the middle of the front.
        const StaticBox box{c.half, Pose::at({1.275f + c.half.x - c.overlap, c.half.y, -40.0f}), 0, c.yielding};
        w.addStaticBoxes(std::span(&box, 1));
        BusVehicle bus(w, models::busTuning(0), Pose{});
        run(w, 0.2f);
        float slowest = 1e9f;
        run(w, 15.0f, [&] {
            // The input is set anew after each step, with the throttle down only below 15 km/h, so
            // the bus keeps about that speed and pushes again as soon as the box slows it.
            bus.setInput({bus.speedKmh() < 15.0f ? 1.0f : 0.0f, 0.0f, 0.0f, false});
            // The slowest speed is taken from 10 m before the box onwards, so the start from rest
            // does not count.
            if (bus.pose().position.z < -30.0f) slowest = std::min(slowest, bus.speedKmh());
        });
        const bool past = bus.pose().position.z < -50.0f;
        EXPECT_EQ(past, c.passes) << c.name << ": at z " << bus.pose().position.z;
        if (c.passes) {
            EXPECT_GT(slowest, 12.0f) << c.name << ": no dead stop";
            // For an overlap of 0.3 the bus's centre must end left of -0.25, which puts its side
            // within 5 cm of the post's near face or clear of it.
            EXPECT_LT(bus.pose().position.x, -c.overlap + 0.05f) << c.name << ": pushed aside, clear of it";
            EXPECT_GT(upness(bus), 0.99f) << c.name;
        }
    }
}

TEST(BusVehicle, FrozenAndLiftedThenReleasedItLandsOnItsWheels) {
    PhysicsWorld w;
    addGround(w);
    BusVehicle bus(w, models::busTuning(2), Pose{});
    bus.setInput({1.0f, 0.0f, 0.0f, false});
    run(w, 2.0f);
    // Freezing must stop the bus at once, with a speed of exactly 0 although no step has run and
    // the throttle is down. It is then lifted while frozen, so the pose is not disturbed by
    // gravity or the engine.
    w.setKinematic(bus.body(), true);
    EXPECT_EQ(bus.speed(), 0.0f);
    const glm::quat yaw = glm::angleAxis(1.0f, glm::vec3(0.0f, 1.0f, 0.0f));
    bus.setPose(Pose::at({10.0f, 3.0f, -20.0f}, yaw));
    run(w, 1.0f);  // still pressing the throttle: a frozen bus stays put
    EXPECT_NEAR(bus.pose().position.y, 3.0f, 1e-4f);
    EXPECT_NEAR(bus.pose().position.x, 10.0f, 1e-4f);

    // The throttle is released before the body is, or the bus would drive off on landing and miss
    // the position checks.
    bus.setInput({});
    w.setKinematic(bus.body(), false);
    run(w, 4.0f);
    EXPECT_NEAR(bus.pose().position.y, 0.0f, 0.02f);
    EXPECT_NEAR(bus.pose().position.x, 10.0f, 0.1f);
    EXPECT_NEAR(bus.pose().position.z, -20.0f, 0.1f);
    EXPECT_GT(upness(bus), 0.999f);
    EXPECT_EQ(bus.wheelsOnGround(), 4);

    // Standing long enough for a body to fall asleep must not leave it deaf to the throttle.
    run(w, 5.0f);
    bus.setInput({1.0f, 0.0f, 0.0f, false});
    run(w, 2.0f);
    EXPECT_GT(bus.speedKmh(), 5.0f);
    bus.setInput({});
    brakeToStop(w, bus);

    // Held by all constraints (the fuel stop) it does not move under full throttle.
    w.setConstraints(bus.body(), BodyConstraints::FreezeAll);
    const Pose held = bus.pose();
    bus.setInput({1.0f, 0.0f, 1.0f, false});
    run(w, 2.0f);
    EXPECT_LT(glm::length(bus.pose().position - held.position), 1e-3f);
    w.setConstraints(bus.body(), BodyConstraints::None);
    // The throttle is still down from before, so lifting the constraints alone must be enough to
    // set the bus moving.
    run(w, 2.0f);
    EXPECT_GT(bus.speedKmh(), 5.0f);
}

// The same inputs give bitwise the same drive, wheels, kerb and all.
TEST(BusVehicle, SameInputsGiveTheSameDrive) {
    // A new world and bus are made on each call, so nothing from the first drive can reach the
    // second.
    auto drive = [] {
        PhysicsWorld w;
        addGround(w);
        addBox(w, {40.0f, 0.075f, 30.0f}, Pose::at({0.0f, 0.075f, -60.0f}, glm::angleAxis(0.4f, glm::vec3(0.0f, 1.0f, 0.0f))));
        BusVehicle bus(w, models::busTuning(2), Pose{});
        for (int i = 0; i < 600; ++i) {
            // Throttle for 400 steps, then 0.7 of the brake for 200, while the steering swings
            // through nearly a full sine wave, since 600 * 0.01 is 6 radians.
            bus.setInput({i < 400 ? 1.0f : 0.0f, i >= 400 ? 0.7f : 0.0f, std::sin(float(i) * 0.01f), false});
            w.step();
        }
        return std::pair{bus.pose(), bus.engineRpm()};
    };
    const auto [a, rpmA] = drive();
    const auto [b, rpmB] = drive();
    // Comparing bytes allows no tolerance at all, so the smallest difference in rounding fails.
    // The distance check below makes sure the bus did in fact travel.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(rpmA, rpmB);
    EXPECT_GT(glm::length(a.position), 50.0f);
}


// Nose against a building or a shelter, up on the kerb: reverse backs the bus off and the
// throttle, steered away, takes it back onto the road. Nothing that has room to leave is held.
TEST(BusVehicle, BacksAndDrivesOffAKerbItHasMounted) {
    struct Case {
        const char* name;
        float x, yaw;  // turned towards the pavement (+X)
        bool shelter;
    };
    for (const Case& c : {Case{"across the kerb, corner in a building", 2.5f, -0.9f, false},
                          Case{"across the kerb, square to a building", 2.5f, -1.5f, false},
                          Case{"on the pavement into a shelter", 6.0f, 0.0f, true}}) {
        PhysicsWorld w;
        addGround(w);
        // A 15 cm pavement from x 4 to 8, a building behind it, a shelter at its back.
        std::vector<StaticBox> boxes{{{2.0f, 0.075f, 60.0f}, Pose::at({6.0f, 0.075f, 0.0f}), 0, false},
                                     {{5.0f, 8.0f, 60.0f}, Pose::at({13.2f, 8.0f, 0.0f}), 0, false}};
        // The shelter reaches from x 6.2 to 8 and stands on top of the pavement, its base at 1.4 -
        // 1.25 = 0.15. A bus centred on x 6 meets it with its right front.
        if (c.shelter) boxes.push_back({{0.9f, 1.25f, 2.0f}, Pose::at({7.1f, 1.4f, -12.0f}), 0, true});
        w.addStaticBoxes(boxes);
        // The pavement starts at x 4, so the bus at 6 is set down on top of it and the ones at 2.5
        // start on the road.
        const float y = c.x > 4.0f ? 0.15f : 0.0f;
        BusVehicle bus(w, models::busTuning(0), Pose::at({c.x, y, 8.0f}, glm::angleAxis(c.yaw, glm::vec3(0.0f, 1.0f, 0.0f))));
        run(w, 0.5f);
        bus.setInput({1.0f, 0.0f, 0.0f, false});
        run(w, 5.0f);
        const glm::vec3 pressed = bus.pose().position;
        run(w, 1.0f);
        // Less than a metre in a further second of full throttle shows that the obstacle has
        // stopped the bus, so what follows starts from a bus pressed against it.
        ASSERT_LT(glm::length(bus.pose().position - pressed), 1.0f) << c.name << ": should be up against it";
        EXPECT_GT(bus.pose().position.y, 0.05f) << c.name << ": should be up on the kerb";
        // Letting go for two seconds makes the brake that follows a fresh press at a standstill,
        // which reverses at once.
        bus.setInput({});
        run(w, 2.0f);

        const glm::vec3 stood = bus.pose().position;
        bus.setInput({0.0f, 1.0f, 0.0f, false});
        run(w, 3.0f);
        EXPECT_GT(glm::length(bus.pose().position - stood), 8.0f) << c.name << ": backs off";
        bus.setInput({});
        run(w, 3.0f);

        const glm::vec3 backed = bus.pose().position;
        // Steering -1 turns left, away from the pavement on the +X side and back towards the road.
        bus.setInput({1.0f, 0.0f, -1.0f, false});
        run(w, 4.0f);
        EXPECT_GT(glm::length(bus.pose().position - backed), 8.0f) << c.name << ": drives away";
        EXPECT_LT(bus.pose().position.y, 0.02f) << c.name << ": back down on the road";
        EXPECT_EQ(bus.wheelsOnGround(), 4) << c.name;
        EXPECT_GT(upness(bus), 0.99f) << c.name;
    }
}

}  // namespace
}  // namespace cb
