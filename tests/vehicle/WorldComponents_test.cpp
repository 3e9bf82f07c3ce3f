/*
 * Checks three small scene components by building a bare world, filling their slots and running
 * frames. One sends a navigation agent to a target, one spawns a population when a key is
 * released, and one gives some camera layers a shorter draw distance. They do their work inside
 * world.frame, so a frame has to run before each result is read.
 */
#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/Camera.h"
#include "vehicle/CustomPopulateScript.h"
#include "vehicle/NavmeshManager.h"
#include "vehicle/differentCameraFar.h"

using namespace cb;

namespace {

class WorldComponents : public ::testing::Test {
protected:
    // world is built from store, so store is declared first: it is then constructed before world
    // and destroyed after it.
    MemoryPreferenceStore store;
    World world{store};
    void SetUp() override { ClassRegistry::resetAllStatics(); }
};

TEST_F(WorldComponents, NavmeshManagerSendsTheAgentToTheTarget) {
    GameObject& agent = world.createObject("Walker");
    agent.addComponent<NavAgent>();
    GameObject& target = world.createObject("Target");
    target.transform().setPosition({12, 0, -4});
    NavmeshManager& m = world.createObject("Nav").addComponent<NavmeshManager>();
    // The slot takes the object and not its NavAgent, which the manager has to look up.
    m.navmeshAgent = &agent;
    m.target = &target;
    world.frame(1 / 60.f);
    ASSERT_TRUE(agent.getComponent<NavAgent>()->hasDestination());
    EXPECT_EQ(agent.getComponent<NavAgent>()->destination(), glm::vec3(12, 0, -4));
}

TEST_F(WorldComponents, PopulateScriptNeedsAGeneratorAndTheSpaceKey) {
    CustomPopulateScript& empty = world.createObject("Empty").addComponent<CustomPopulateScript>();
    GameObject& area = world.createObject("Area");
    PopulationGenerator& gen = area.addComponent<PopulationGenerator>();
    gen.population = 5;
    int spawned = 0;
    gen.spawnOne = [&](PopulationGenerator&) { ++spawned; };
    CustomPopulateScript& set = world.createObject("Set").addComponent<CustomPopulateScript>();
    set.populationGen = &gen;
    world.frame(1 / 60.f);
    // Two scripts ran, but just the one with the empty slot complains. The same count after the
    // later frames shows that it does so once.
    EXPECT_EQ(world.log().countSinceMark("Your need to fill in Population Gen slot in CustomPopulateScript!"), 1);
    (void)empty;

    world.frame(1 / 60.f);
    EXPECT_EQ(spawned, 0);
    world.input().setKey(Key::Space, true);
    world.frame(1 / 60.f);
    EXPECT_EQ(spawned, 0) << "acts on release";
    world.input().setKey(Key::Space, false);
    world.frame(1 / 60.f);
    // One release spawns the whole population: five calls of spawnOne, which counts here instead
    // of creating objects.
    EXPECT_EQ(spawned, 5);
    EXPECT_EQ(world.log().countSinceMark("Your need to fill in Population Gen slot in CustomPopulateScript!"), 1);
}

TEST_F(WorldComponents, CameraDrawsSomeLayersOnlyNearby) {
    GameObject& cam = world.createObject("Camera");
    Camera& c = cam.addComponent<Camera>();
    cam.addComponent<differentCameraFar>();
    world.frame(1 / 60.f);
    EXPECT_FALSE(c.draws(8, 250));
    EXPECT_TRUE(c.draws(10, 250));
    EXPECT_FALSE(c.draws(11, 250));
    EXPECT_TRUE(c.draws(0, 900));
    // Layers 8 and 11 end at 200 and layer 10 at 300, so of these three just layer 10 is drawn at
    // 250. A 0 sets no limit of its own, as layer 0 at 900 shows.
    for (int l = 0; l < 32; ++l)
        EXPECT_EQ(c.layerCullDistances[l], l == 10 ? 300.0f : (l == 8 || l == 11) ? 200.0f : 0.0f) << l;
}

}  // namespace
