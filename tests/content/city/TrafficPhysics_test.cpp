// Runs where the physics module is built in: cars driven through real bodies.
#if __has_include("platform/physics/PhysicsSystem.h")
#include <gtest/gtest.h>

#include "TrafficFixtures.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/StaticBoxes.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSystem.h"

using namespace cb;

// With setPhysicsMovesBodies(true) the traffic only steers through velocities, so both halves, the
// drive round the loop and the hold, test what the physics step makes of them.
TEST(TrafficPhysics, CarsFollowTheirLanesThroughTheBodiesAndAHeldCarStays) {
    MemoryPreferenceStore prefs;
    World world{prefs};
    world.addModule(std::make_unique<PhysicsSystem>(world));
    GameObject& ground = world.createObject("Ground");
    // The ground has to reach under the whole loop, whose nodes span 0 to 100 m in x and z.
    ground.addComponent<StaticBoxes>().boxes.push_back({{50, -0.5f, 50}, {200, 0.5f, 200}, 0});
    auto& traffic = world.addModule(std::make_unique<TrafficSystem>(fixtures::loopLanes(), 3));
    traffic.setPhysicsMovesBodies(true);
    GameObject& car = traffic.addCar(world, 0, 30);
    auto* marker = car.getComponent<TrafficCar>();

    float worst = 0, fastest = 0;
    for (int i = 0; i < 40 * 60; ++i) {
        world.frame(1 / 60.f);
        const glm::vec3 p = car.transform().position();
        const glm::vec2 q(p.x, p.z);
        float best = 1e9f;
        // The nearest of all lanes counts, connectors too, so a car rounding a corner is not
        // measured against the road it left. Only x and z enter, so height on the ground does not
        // matter.
        for (int l = 0; l < traffic.lanes().laneCount(); ++l)
            best = std::min(
                best, glm::length(traffic.lanes().pointAt(l, traffic.lanes().project(l, q)) - q));
        worst = std::max(worst, best);
        fastest = std::max(fastest, marker->speed());
    }
    EXPECT_GT(fastest, 8.0f);  // friction does not hold it back
    EXPECT_LT(worst, 0.5f);
    EXPECT_EQ(marker->respawns(), 0);

    // Once kinematic, the car must stay within 1 mm for 120 frames, 2 s.
    car.getComponent<RigidBody>()->setKinematic(true);
    const glm::vec3 held = car.transform().position();
    for (int i = 0; i < 120; ++i) world.frame(1 / 60.f);
    EXPECT_LT(glm::length(car.transform().position() - held), 1e-3f);
}
#endif
