/*
 * Drives DoorSwing through its Animator's bool and checks how far the leaf has opened, turned and
 * moved. The Animator sits on the door and the DoorSwing on a child leaf, so setting the bool on
 * the parent is what moves the child. Nothing moves until frames are run, so each change of the
 * bool is followed by a stretch of simulated time.
 */
#include <gtest/gtest.h>

#include "content/models/BusBuilder.h"
#include "content/models/DoorSwing.h"
#include "platform/core/GameObject.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"

using namespace cb;
using namespace cb::models;

namespace {
// Steps the world in whole frames of 1/60 s, cutting off a fraction of a frame: 0.5 s gives 30
// frames.
void run(World& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.frame(1 / 60.f);
}
}  // namespace

TEST(DoorSwing, OpensOverAboutASecondWithTheBoolAndClosesWhenCleared) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& door = world.createObject("Door");
    auto& animator = door.addComponent<Animator>();
    GameObject& leaf = world.createObject("Leaf", &door);
    leaf.transform().localPosition = {1.2f, 0, -4};
    auto& swing = leaf.addComponent<DoorSwing>();
    swing.openAngle = 90;
    swing.slideOut = 0.1f;
    // One frame passes before the shut facing is read, so the later dot products compare with the
    // leaf as it stands in a running world.
    world.frame(1 / 60.f);
    const glm::vec3 closedForward = leaf.transform().forward();

    run(world, 1);
    EXPECT_EQ(swing.openAmount(), 0);  // nothing asked yet

    animator.SetBool("Open Car Door", true);
    run(world, 0.5f);
    EXPECT_GT(swing.openAmount(), 0.3f);
    EXPECT_LT(swing.openAmount(), 0.7f);
    // With the 30 frames above this makes 66 frames, or 1.1 s, a little more than the full swing
    // takes.
    run(world, 0.6f);
    EXPECT_FLOAT_EQ(swing.openAmount(), 1);
    // Turned a quarter about its hinge and stepped out.
    EXPECT_NEAR(glm::dot(leaf.transform().forward(), closedForward), 0, 1e-3);
    // The starting x of 1.2 plus the slideOut of 0.1 gives 1.3.
    EXPECT_NEAR(leaf.transform().localPosition.x, 1.3f, 1e-4);

    animator.SetBool("Open Car Door", false);
    run(world, 1.1f);
    EXPECT_FLOAT_EQ(swing.openAmount(), 0);
    EXPECT_NEAR(glm::dot(leaf.transform().forward(), closedForward), 1, 1e-4);
    EXPECT_NEAR(leaf.transform().localPosition.x, 1.2f, 1e-4);
}

TEST(DoorSwing, EveryBusDoorOpensOutwardFromItsAnimator) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        GameObject& bus = buildBus(world, n, nullptr);
        GameObject& door = *bus.findChild("Door");
        world.frame(1 / 60.f);
        GameObject& leaf = door.child(0);
        const glm::vec3 shut = leaf.transform().localPosition;
        door.getComponent<Animator>()->SetBool("Open Car Door", true);
        run(world, 1.2f);
        EXPECT_FLOAT_EQ(leaf.getComponent<DoorSwing>()->openAmount(), 1);
        // The leaf's far edge (drawn along its z) ends up out beyond the right-hand side.
        const glm::vec3 edge = glm::vec3(leaf.transform().localToWorld() * glm::vec4(0, 1, 0.5f, 1)) -
                               bus.transform().position();
        const glm::vec3 moved = leaf.transform().localPosition - shut;
        // Either sign of opening will do: the far edge swung more than 0.1 past the shut position,
        // or the leaf itself shifted more than 0.05 to the right.
        EXPECT_TRUE(edge.x > shut.x + 0.1f || moved.x > 0.05f) << edge.x;
        // The bus is removed and a frame run before the next one is built, so two buses never
        // stand in the world together.
        world.destroy(bus);
        world.frame(1 / 60.f);
    }
}
