#include <gtest/gtest.h>

#include <set>

#include "TrafficFixtures.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"

using namespace cb;

namespace {
glm::vec2 flat(const GameObject& o) {
    return {o.transform().position().x, o.transform().position().z};
}

float distanceToLanes(const LaneNetwork& n, glm::vec2 p) {
    float best = 1e9f;
    for (int i = 0; i < n.laneCount(); ++i)
        best = std::min(best, glm::length(n.pointAt(i, n.project(i, p)) - p));
    return best;
}

struct TrafficWorld {
    MemoryPreferenceStore prefs;
    World world{prefs};
    TrafficSystem& traffic;
    explicit TrafficWorld(LaneNetwork lanes)
        : traffic(world.addModule(std::make_unique<TrafficSystem>(std::move(lanes), 11))) {}
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) world.frame(0.02f);
    }
};
}  // namespace

TEST(TrafficSystem, ACarDrivesItsLanesRoundTheCorners) {
    TrafficWorld t(fixtures::loopLanes());
    GameObject& car = t.traffic.addCar(t.world, 0, 10);
    EXPECT_TRUE(car.compareTag("TrafficCar"));
    ASSERT_NE(car.getComponent<RigidBody>(), nullptr);

    std::set<int> roadsSeen;
    bool turned = false;
    float worst = 0;
    const glm::vec2 start = flat(car);
    for (int i = 0; i < 60 * 50; ++i) {
        t.world.frame(0.02f);
        const int lane = car.getComponent<TrafficCar>()->lane();
        if (t.traffic.lanes().lane(lane).isConnector())
            turned = true;
        else
            roadsSeen.insert(lane);
        worst = std::max(worst, distanceToLanes(t.traffic.lanes(), flat(car)));
    }
    EXPECT_TRUE(turned);
    EXPECT_GE(roadsSeen.size(), 4u);  // all the way round the square
    EXPECT_LT(worst, 0.6f);           // on the centre lines all along
    EXPECT_GT(glm::length(flat(car) - start) + car.getComponent<TrafficCar>()->speed(), 1.0f);
    // Facing where it goes: the nose (+z) points along its lane.
    const auto& st = t.traffic.carState(0);
    const glm::vec3 nose = car.transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(glm::vec2(nose.x, nose.z), t.traffic.lanes().directionAt(st.lane, st.s)),
              0.9f);
}

TEST(TrafficSystem, AKinematicCarHoldsStillAndDrivesOnWhenReleased) {
    TrafficWorld t(fixtures::loopLanes());
    GameObject& car = t.traffic.addCar(t.world, 0, 10);
    t.run(1);
    auto& body = *car.getComponent<RigidBody>();
    body.setKinematic(true);  // as while it overlaps the bus
    const glm::vec3 held = car.transform().position();
    const glm::vec3 heldAngles = car.transform().eulerAngles();
    t.run(2);
    EXPECT_EQ(car.transform().position(), held);
    EXPECT_EQ(car.transform().eulerAngles(), heldAngles);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));

    body.setKinematic(false);
    t.run(1);
    EXPECT_GT(glm::length(car.transform().position() - held), 0.5f);
}

TEST(TrafficSystem, WithPhysicsTheSystemOnlySetsVelocities) {
    TrafficWorld t(fixtures::loopLanes());
    t.traffic.setPhysicsMovesBodies(true);
    GameObject& car = t.traffic.addCar(t.world, 0, 10);
    const glm::vec3 p = car.transform().position();
    t.run(1);
    EXPECT_EQ(car.transform().position(), p);  // the physics module moves it, not we
    const glm::vec3 v = car.getComponent<RigidBody>()->velocity();
    const glm::vec2 along = t.traffic.lanes().directionAt(0, 10);
    EXPECT_GT(glm::dot(glm::vec2(v.x, v.z), along), 0.5f);
}

TEST(TrafficSystem, ACarStopsForWhatBlocksItsLaneAndIsPutBackElsewhereWhenStuck) {
    // A registered obstacle without a body, and a parked bus that has one.
    for (bool withBody : {false, true}) {
        SCOPED_TRACE(withBody ? "rigid body" : "registered obstacle");
        TrafficWorld t(fixtures::loopLanes());
        t.traffic.settings().stuckTime = 5;
        t.traffic.settings().respawnMinDistance = 0;
        t.traffic.settings().respawnMaxDistance = 500;
        GameObject& car = t.traffic.addCar(t.world, 0, 10);
        GameObject& block = t.world.createObject("Blocker");
        const glm::vec2 at = t.traffic.lanes().pointAt(0, 45);
        block.transform().setPosition({at.x, 0, at.y});
        float reach = 1.5f;  // from its centre to the end facing the car
        if (withBody) {
            block.transform().setEulerAngles({0, 90, 0});  // lengthwise along the lane (+x)
            Collider::box(block, {2.5f, 3.0f, 12.0f}, {0, 1.5f, 0});
            block.addComponent<RigidBody>().setKinematic(true);
            reach = 6.0f;
        } else {
            t.traffic.addObstacle(block, 1.5f);
        }

        auto* marker = car.getComponent<TrafficCar>();
        for (int i = 0; i < 20 * 50 && (i < 50 || marker->speed() > 0.05f); ++i)
            t.world.frame(0.02f);
        EXPECT_LT(marker->speed(), 0.05f);
        const float gap = glm::length(flat(car) - at) - reach - 2.2f;  // bumper to blocker
        EXPECT_GT(gap, 0.5f);                                          // stopped short, not into it
        EXPECT_LT(gap, 8.0f);
        EXPECT_EQ(marker->respawns(), 0);

        for (int i = 0; i < 6 * 50 && marker->respawns() == 0; ++i) t.world.frame(0.02f);
        EXPECT_EQ(marker->respawns(), 1);
        EXPECT_EQ(t.traffic.stuckRespawns(), 1);
        EXPECT_GT(glm::length(flat(car) - at), t.traffic.settings().spacing);
    }
}

// The player's bus standing across a car's lane (a bus wedged on a corner, or turning out
// of a stop): the car is put back elsewhere after a few seconds instead of the usual long
// wait, so that neither stands for ever; one held up by something else waits as before.
TEST(TrafficSystem, ACarHeldUpByThePlayersBusIsPutBackAfterAFewSeconds) {
    for (const bool player : {true, false}) {
        SCOPED_TRACE(player ? "the player's bus" : "a parked bus");
        TrafficWorld t(fixtures::loopLanes());
        t.traffic.settings().respawnMinDistance = 0;
        t.traffic.settings().respawnMaxDistance = 500;
        GameObject& car = t.traffic.addCar(t.world, 0, 10);
        GameObject& bus = t.world.createObject("Bus");
        const glm::vec2 at = t.traffic.lanes().pointAt(0, 45);
        bus.transform().setPosition({at.x, 0, at.y});  // across the lane, which runs along x
        Collider::box(bus, {2.5f, 3.0f, 12.0f}, {0, 1.5f, 0});
        bus.addComponent<RigidBody>().setKinematic(true);
        if (player) t.traffic.setPlayer(&bus);
        else t.traffic.setPlayer(&t.world.createObject("Player far away"));
        auto* marker = car.getComponent<TrafficCar>();
        for (int i = 0; i < 20 * 50 && (i < 50 || marker->speed() > 0.05f); ++i) t.world.frame(0.02f);
        ASSERT_LT(marker->speed(), 0.05f) << "it stops for the bus";
        float waited = 0;
        for (; waited < 15 && marker->respawns() == 0; waited += 0.02f) t.world.frame(0.02f);
        if (player) {
            EXPECT_EQ(marker->respawns(), 1);
            EXPECT_GT(waited, t.traffic.settings().playerHoldTime - 1.0f);  // not at once
            EXPECT_LT(waited, t.traffic.settings().playerHoldTime + 3.0f);
            EXPECT_GT(glm::length(flat(car) - at), t.traffic.settings().spacing);
        } else {
            EXPECT_EQ(marker->respawns(), 0);
        }
    }
}

TEST(TrafficSystem, ACountFillsTheRoadsAwayFromTheRouteStart) {
    TrafficWorld t(fixtures::loopLanes());
    GameObject& bus = t.world.createObject("Bus");
    bus.transform().setPosition({50, 0, 0});
    t.traffic.setPlayer(&bus);
    t.traffic.setRouteStart({50, 0});
    t.traffic.setCount(6);
    t.world.frame(0.02f);
    ASSERT_EQ(t.traffic.carCount(), 6u);
    EXPECT_EQ(t.world.findAllWithTag("TrafficCar").size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const glm::vec2 p = flat(*t.traffic.car(i));
        EXPECT_GE(glm::length(p - glm::vec2(50, 0)), t.traffic.settings().routeStartClearance);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(glm::length(p - flat(*t.traffic.car(j))),
                      t.traffic.settings().spacing - 0.01f);
    }
    // A car the scene destroys is replaced, out of the player's sight.
    t.world.destroy(*t.traffic.car(0));
    t.traffic.settings().respawnMinDistance = 60;
    t.run(0.1f);
    EXPECT_EQ(t.traffic.carCount(), 6u);

    // The next level's scene, built before this one goes, keeps the traffic it set up.
    t.world.registerScene(0, "Next", [&](World& w, Scene&) {
        GameObject& nextBus = w.createObject("Bus");
        nextBus.transform().setPosition({0, 0, 50});
        t.traffic.setPlayer(&nextBus);
        t.traffic.setCount(3);
    });
    t.world.loadSceneNow(0);
    t.run(0.1f);
    EXPECT_EQ(t.traffic.carCount(), 3u);
    EXPECT_EQ(t.world.findAllWithTag("TrafficCar").size(), 3u);

    // A scene with no one driving gets no cars.
    t.world.registerScene(1, "Menu", [](World&, Scene&) {});
    t.world.loadSceneNow(1);
    t.run(0.1f);
    EXPECT_EQ(t.traffic.carCount(), 0u);
    EXPECT_TRUE(t.world.findAllWithTag("TrafficCar").empty());
}

TEST(TrafficSystem, DensityCountsTheLaneNearThePlayer) {
    TrafficWorld t(fixtures::loopLanes());
    GameObject& bus = t.world.createObject("Bus");
    bus.transform().setPosition({50, 0, 50});
    t.traffic.setPlayer(&bus);
    const float km = t.traffic.lanes().roadLength() / 1000.0f;  // all of the small loop is near
    t.traffic.setDensity(12.0f);
    t.world.frame(0.02f);
    EXPECT_EQ(static_cast<int>(t.traffic.carCount()), static_cast<int>(std::lround(12.0f * km)));
    EXPECT_GT(t.traffic.carCount(), 3u);
}
