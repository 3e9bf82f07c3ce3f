#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/crowd/CrowdSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficSystem.h"

using namespace cb;

namespace {
float distanceToLoop(const std::vector<glm::vec3>& loop, glm::vec3 p) {
    float best = 1e9f;
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const glm::vec2 a(loop[i].x, loop[i].z),
            b(loop[(i + 1) % loop.size()].x, loop[(i + 1) % loop.size()].z);
        const glm::vec2 q(p.x, p.z), ab = b - a;
        const float t = std::clamp(glm::dot(q - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

// Two pavement triangles either side of a 12 m road along z, meeting at one crossing at z = 0.
std::vector<std::vector<glm::vec3>> twoKerbs() {
    return {{{-30, 0.15f, -10}, {-6, 0.15f, 0}, {-30, 0.15f, 10}},
            {{30, 0.15f, -10}, {6, 0.15f, 0}, {30, 0.15f, 10}}};
}

struct CrowdWorld {
    MemoryPreferenceStore prefs;
    World world{prefs};
    CrowdSystem& crowd;
    PopulationGenerator& area;
    /// The bus walkers give way to, once there is one.
    FocusVehicle bus;
    CrowdWorld()
        : crowd(world.addModule(std::make_unique<CrowdSystem>(twoKerbs(), 4))),
          area(world.createObject("Area").addComponent<PopulationGenerator>()) {
        crowd.attach(area, 0);
        crowd.setFocus([this]() -> std::optional<FocusVehicle> {
            if (!bus.object) return std::nullopt;
            return bus;
        });
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30); ++i) world.frame(1 / 30.f);
    }
};
}  // namespace

TEST(CrowdSystem, GenerateAllMakesTheWholePopulationWalkingThePavement) {
    CrowdWorld t;
    t.crowd.settings().crossChance = 0;
    t.area.population = 10;
    t.area.generateAll();
    ASSERT_EQ(t.crowd.pedestrianCount(), 10u);
    EXPECT_EQ(t.area.generated(), 10);
    t.area.generateAll();  // already complete
    EXPECT_EQ(t.crowd.pedestrianCount(), 10u);

    std::vector<glm::vec3> start;
    for (std::size_t i = 0; i < 10; ++i) {
        GameObject& p = *t.crowd.pedestrian(i);
        auto* body = p.getComponent<RigidBody>();
        auto* shape = p.getComponent<Collider>();
        ASSERT_TRUE(body && shape);
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(shape->shape, Collider::Shape::Capsule);
        start.push_back(p.transform().position());
    }
    std::vector<float> walked(10, 0.0f);
    for (int f = 0; f < 8 * 30; ++f) {
        t.world.frame(1 / 30.f);
        for (std::size_t i = 0; i < 10; ++i) {
            const glm::vec3 p = t.crowd.pedestrian(i)->transform().position();
            walked[i] += glm::length(p - start[i]);
            start[i] = p;
        }
    }
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_LT(distanceToLoop(t.crowd.paths()[0], start[i]), 0.01f);
        EXPECT_GT(walked[i],
                  0.95f * t.crowd.settings().minSpeed * 8);  // at a walking pace all along
    }
}

TEST(CrowdSystem, AnAreaFillsUpToItsPopulationByItself) {
    CrowdWorld t;
    t.area.population = 4;
    t.run(1);
    EXPECT_GT(t.crowd.pedestrianCount(), 0u);
    EXPECT_LT(t.crowd.pedestrianCount(), 4u);  // a few at a time, not all at once
    t.run(3);
    EXPECT_EQ(t.crowd.pedestrianCount(), 4u);
    EXPECT_EQ(t.area.generated(), 4);
}

TEST(CrowdSystem, AWalkerWaitsWhileACarStandsOnTheCrossingThenCrosses) {
    CrowdWorld t;
    ASSERT_EQ(t.crowd.crossingCount(), 1u);
    LaneNetwork road;
    road.addLane({{0, -60}, {0, 60}}, 10);
    auto& traffic = t.world.addModule(std::make_unique<TrafficSystem>(std::move(road)));
    GameObject& car = traffic.addCar(t.world, 0, 60);  // parked right on the crossing
    car.getComponent<RigidBody>()->setKinematic(true);

    t.crowd.settings().crossChance = 1;
    t.crowd.settings().minSpeed = t.crowd.settings().maxSpeed = 3;
    t.crowd.settings().waitLimit = 1000;
    t.area.population = 1;
    t.area.generateAll();
    auto* walker = t.crowd.pedestrian(0)->getComponent<Pedestrian>();
    for (int i = 0; i < 40 * 30 && !walker->waiting(); ++i) t.world.frame(1 / 30.f);
    ASSERT_TRUE(walker->waiting());
    const glm::vec3 kerb = t.crowd.pedestrian(0)->transform().position();
    EXPECT_NEAR(std::abs(kerb.x), 6.0f, 0.01f);
    t.run(3);
    EXPECT_TRUE(walker->waiting());
    EXPECT_EQ(t.crowd.pedestrian(0)->transform().position(), kerb);

    t.world.destroy(car);
    t.run(0.5f);
    EXPECT_TRUE(walker->crossing());
    t.run(5);
    EXPECT_FALSE(walker->crossing());
    EXPECT_EQ(walker->path(), kerb.x < 0 ? 1 : 0);  // over on the other side
    EXPECT_LT(distanceToLoop(t.crowd.paths()[static_cast<std::size_t>(walker->path())],
                             t.crowd.pedestrian(0)->transform().position()),
              0.01f);
}

TEST(CrowdSystem, WalkersLeftFarBehindReappearOutOfSightNearThePlayer) {
    auto paths = twoKerbs();
    paths.push_back({{-600, 0, -10}, {-580, 0, 0}, {-600, 0, 10}});  // a block far across town
    MemoryPreferenceStore prefs;
    World world(prefs);
    auto& crowd = world.addModule(std::make_unique<CrowdSystem>(paths, 8));
    auto& nearArea = world.createObject("Near").addComponent<PopulationGenerator>();
    auto& farArea = world.createObject("Far").addComponent<PopulationGenerator>();
    nearArea.population = 0;
    farArea.population = 3;
    crowd.attach(nearArea, 0);
    crowd.attach(farArea, 2);
    farArea.generateAll();
    GameObject& bus = world.createObject("Bus");
    bus.transform().setPosition({100, 0, 0});
    crowd.setPlayer(&bus);

    for (int i = 0; i < 30; ++i) world.frame(1 / 30.f);
    ASSERT_EQ(crowd.pedestrianCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3 p = crowd.pedestrian(i)->transform().position();
        const float d = glm::length(glm::vec2(p.x, p.z) - glm::vec2(100, 0));
        EXPECT_GE(d, crowd.settings().respawnMinDistance);
        EXPECT_LE(d, crowd.settings().despawnDistance);
        EXPECT_EQ(crowd.pedestrian(i)->getComponent<Pedestrian>()->path(), 0);
    }
}

namespace {
// A 12 m bus standing still on the road of twoKerbs(), facing +z (a bus faces its local -z),
// its centre `z` metres along the road: the crowd's focus.
GameObject& standingBus(CrowdWorld& t, float z) {
    GameObject& bus = t.world.createObject("Bus");
    bus.transform().setPosition({2, 0, z});
    bus.transform().setEulerAngles({0, 180, 0});
    bus.addComponent<RigidBody>().setKinematic(true);
    t.bus = {&bus, {1.275f, 1.4f, 6.0f}, 0.0f, false};
    return bus;
}

bool insideBus(const GameObject& bus, glm::vec3 p) {
    const glm::vec3 c = bus.transform().position();
    return std::abs(p.x - c.x) < 1.275f + 0.28f && std::abs(p.z - c.z) < 6.0f + 0.28f;
}
}  // namespace

TEST(CrowdSystem, AWalkerLetsABusStandingAtItsCrossingGoFirst) {
    // The crossing runs along x at z = 0; the bus is 12 m long.
    const struct {
        const char* where;
        float z;
        bool crosses;
    } cases[] = {
        {"nose 4 m short of the crossing, waiting to go", -10, false},
        {"body over the crossing, centre 5 m past it", 5, false},
        {"tail 4 m past the crossing", 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        CrowdWorld t;
        GameObject& bus = standingBus(t, c.z);
        t.crowd.settings().crossChance = 1;
        t.crowd.settings().waitLimit = 1000;
        t.area.population = 1;
        t.area.generateAll();
        auto* walker = t.crowd.pedestrian(0)->getComponent<Pedestrian>();
        bool crossed = false;
        for (int i = 0; i < 60 * 30 && !crossed; ++i) {
            t.world.frame(1 / 30.f);
            crossed = walker->crossing();
            ASSERT_FALSE(insideBus(bus, t.crowd.pedestrian(0)->transform().position()));
        }
        EXPECT_EQ(crossed, c.crosses);
    }
}

TEST(CrowdSystem, AWalkerOutOnTheRoadNeverWalksIntoABusAndTurnsBackToTheKerb) {
    CrowdWorld t;
    t.crowd.settings().crossChance = 1;
    t.area.population = 1;
    t.area.generateAll();
    GameObject& walkerObject = *t.crowd.pedestrian(0);
    auto* walker = walkerObject.getComponent<Pedestrian>();
    for (int i = 0; i < 60 * 30 && !walker->crossing(); ++i) t.world.frame(1 / 30.f);
    ASSERT_TRUE(walker->crossing());
    const float from = walkerObject.transform().position().x;
    // A bus pulls up right across the walker's way, a couple of metres ahead of it.
    GameObject& bus = standingBus(t, 0);
    bus.transform().setPosition({from < 0 ? -2.5f : 2.5f, 0, 0});
    for (int i = 0; i < 10 * 30; ++i) {
        t.world.frame(1 / 30.f);
        ASSERT_FALSE(insideBus(bus, walkerObject.transform().position()));
    }
    EXPECT_FALSE(walker->crossing());
    EXPECT_EQ(walker->path(), from < 0 ? 0 : 1);  // back on the side it set out from
}

// A walker standing against the bus's side, one the bus creeps into, one on the road ahead
// when the horn sounds: each gets out of the way within a couple of seconds and is never
// inside the bus. The bus faces +z here; its body is 2.55 m by 12 m.
TEST(CrowdSystem, AWalkerNearTheBusStepsAsideAndIsNeverInsideIt) {
    struct Case {
        const char* name;
        float along, lateral;  // the walker from the bus's centre: ahead, to its right
        float creep;           // m/s the bus moves forward
        bool horn;
        float clearBy;  // where the walker must be after 2 s: this far beside the bus's side...
    };
    const Case cases[] = {
        {"against its side", 0.0f, 1.35f, 0.0f, false, 0.7f},
        {"in front of a bus creeping into it", 7.5f, 0.3f, 1.0f, false, 0.7f},
        {"on the road ahead, the horn sounding", 16.0f, -0.5f, 0.0f, true, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrowdWorld t;
        t.crowd.settings().crossChance = 0;
        t.crowd.settings().minSpeed = t.crowd.settings().maxSpeed = 0.01f;  // standing about
        t.area.population = 1;
        t.area.generateAll();
        GameObject& walker = *t.crowd.pedestrian(0);
        const glm::vec3 w = walker.transform().position();
        // The bus round the walker, facing +z (its right is -x).
        GameObject& bus = standingBus(t, 0);
        bus.transform().setPosition({w.x + c.lateral, 0, w.z - c.along});
        t.bus.horn = c.horn;
        for (int i = 0; i < 2 * 30; ++i) {
            bus.transform().setPosition(bus.transform().position() + glm::vec3(0, 0, c.creep / 30.0f));
            t.bus.speedKmh = c.creep * 3.6f;
            t.world.frame(1 / 30.f);
            ASSERT_FALSE(insideBus(bus, walker.transform().position())) << "frame " << i;
        }
        const glm::vec3 rel = walker.transform().position() - bus.transform().position();
        EXPECT_GT(std::abs(rel.x) - 1.275f, c.clearBy);
        // Once the bus has gone, back to the pavement path it walks.
        bus.setActive(false);
        t.run(c.horn ? 6.0f : 4.0f);
        EXPECT_LT(distanceToLoop(t.crowd.paths()[0], walker.transform().position()), 0.05f);
    }
}
