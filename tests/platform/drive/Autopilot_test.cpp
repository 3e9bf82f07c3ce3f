#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/crowd/Pedestrian.h"
#include "platform/drive/Autopilot.h"
#include "platform/drive/VehicleController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticBoxes.h"

using namespace cb;

namespace {
struct Drive : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    GameObject* bus = nullptr;
    Autopilot* pilot = nullptr;
    void SetUp() override {
        Autopilot::resetStatics();
        world.addModule(std::make_unique<PhysicsSystem>(world));
        world.createObject("Ground").addComponent<StaticBoxes>().boxes.push_back({{0, -0.5f, 0}, {400, 0.5f, 400}, 0});
        bus = &world.createObject("Bus");
        bus->addComponent<RigidBody>().mass = 12000;
        bus->addComponent<VehicleController>().toggleEngine();
        pilot = &bus->addComponent<Autopilot>();
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.frame(1 / 60.f);
    }
};
}  // namespace

TEST_F(Drive, FollowsATurningPathAndStopsAtItsEnd) {
    // Straight ahead (-z) for 60 m, then a right turn (+x) for 50 m.
    std::vector<Autopilot::Point> path;
    for (int i = 0; i <= 30; ++i) path.push_back({{0, 0, -2.0f * i}, 10});
    for (int i = 1; i <= 25; ++i) path.push_back({{2.0f * i, 0, -60}, i < 5 ? 5.0f : 10.0f});
    pilot->setPath(path);
    pilot->active = true;
    for (int t = 0; t < 60 * 40 && !pilot->arrived(); ++t) world.frame(1 / 60.f);
    ASSERT_TRUE(pilot->arrived());
    const glm::vec3 p = bus->transform().position();
    EXPECT_NEAR(p.x, 50, 3.0);
    EXPECT_NEAR(p.z, -60, 3.0);
    seconds(3);  // and stays there, held
    EXPECT_NEAR(bus->transform().position().x, p.x, 0.2);
}

TEST_F(Drive, BrakesForWhatStandsAhead) {
    GameObject& car = world.createObject("Car");
    car.setTag("TrafficCar");
    car.transform().setPosition({0, 1, -40});
    Collider::box(car, {2, 1.5f, 4.5f});
    car.addComponent<RigidBody>().setKinematic(true);
    pilot->driveTo({0, 0, -120});
    seconds(20);
    const float z = bus->transform().position().z;
    EXPECT_GT(z, -40 + 2.25f + 6.0f - 3.0f);  // stopped short of the car (bus half length 6)
    EXPECT_LT(z, -10);                         // having driven up to it
    // Its bumper clear of the car's tail: a bus that noses up to a traffic car takes it into
    // its own volume, which holds the car where it stands.
    EXPECT_GT(z - 6.0f - (-40 + 2.25f), 2.0f);
    EXPECT_NEAR(bus->getComponent<VehicleController>()->speed(), 0, 1.0);
}

TEST_F(Drive, WalkersHoldTheBusOnlyWhenOnItsPath) {
    // One walker waits at the kerb 3 m beside the path; the other stands on it, crossing.
    auto walker = [&](const char* name, glm::vec3 at, Pedestrian::Activity a) -> GameObject& {
        GameObject& w = world.createObject(name);
        w.transform().setPosition(at);
        w.addComponent<RigidBody>().setKinematic(true);
        w.addComponent<Pedestrian>().report(a, 0);
        return w;
    };
    walker("Kerb", {3.0f, 0, -30}, Pedestrian::Activity::Waiting);
    GameObject& crossing = walker("Crossing", {0.5f, 0, -70}, Pedestrian::Activity::Crossing);
    pilot->driveTo({0, 0, -150});
    seconds(25);
    const float z = bus->transform().position().z;
    EXPECT_LT(z, -45);             // past the one at the kerb
    EXPECT_GT(z, -70 + 6.0f);      // short of the one on the road (bus half length 6)
    crossing.setActive(false);     // across
    seconds(25);
    EXPECT_LT(bus->transform().position().z, -100);
}

namespace {
// When the autopilot backed off, frame by frame: the first and last frame of each spell of
// reversing, and where the bus stood then.
struct Spell {
    float from, to, zFrom, zTo;
};
std::vector<Spell> reversingSpells(Drive& d, float seconds) {
    std::vector<Spell> spells;
    bool was = false;
    for (int i = 1; i <= static_cast<int>(seconds * 60); ++i) {
        d.world.frame(1 / 60.f);
        const float t = i / 60.f, z = d.bus->transform().position().z;
        if (d.pilot->reversing() && !was) spells.push_back({t, t, z, z});
        if (d.pilot->reversing()) spells.back().to = t, spells.back().zTo = z;
        was = d.pilot->reversing();
    }
    return spells;
}
}  // namespace

TEST_F(Drive, WedgedOnAWallBacksOffAndTriesAgain) {
    world.createObject("Wall").addComponent<StaticBoxes>().boxes.push_back({{0, 1, -21}, {10, 2, 1}, 0});
    pilot->driveTo({0, 0, -120});
    const std::vector<Spell> spells = reversingSpells(*this, 16);
    ASSERT_GE(spells.size(), 2u) << "it backs off, drives at the wall again and backs off again";
    for (const Spell& s : spells) {
        EXPECT_NEAR(s.to - s.from, 2.0f, 0.05f);  // the backing-off time
        EXPECT_GT(s.zTo - s.zFrom, 0.3f) << "backwards, away from the wall";
    }
    // Between spells it stands at the wall for the stuck time before backing off again.
    EXPECT_GT(spells[1].from - spells[0].to, 2.5f);
    float spent = 0;
    for (const Spell& s : spells) spent += s.to - s.from;
    EXPECT_NEAR(pilot->holds().reversing, spent, 0.1f);
}

TEST_F(Drive, ACarAtTheBumperIsLetGoFirst) {
    GameObject& car = world.createObject("Car");
    car.setTag("TrafficCar");
    car.transform().setPosition({0, 1, -9.5f});  // its tail a metre before the bus's bumper
    Collider::box(car, {2, 1.5f, 4.5f});
    car.addComponent<RigidBody>().setKinematic(true);
    pilot->driveTo({0, 0, -120});
    const std::vector<Spell> spells = reversingSpells(*this, 6.5f);
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_NEAR(spells[0].from, 2.5f, 0.1f);  // standing for the stuck time first
    EXPECT_NEAR(spells[0].to - spells[0].from, 3.5f, 0.05f);
    EXPECT_GT(spells[0].zTo - spells[0].zFrom, 2.0f) << "far enough back to clear the car's way";
    // Then held on the hand brake while the car goes first, though the way is clear at once,
    // and on again after.
    car.setActive(false);
    seconds(0.9f);  // done rolling back
    const float z = bus->transform().position().z;
    seconds(1.5f);
    EXPECT_NEAR(bus->transform().position().z, z, 0.05f);
    EXPECT_FALSE(pilot->reversing());
    seconds(3);
    EXPECT_LT(bus->transform().position().z, z - 0.5f);
}
