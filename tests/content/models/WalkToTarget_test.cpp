/*
 * Checks how built people walk, stand and vary in looks. WalkToTarget moves a person towards a
 * target while a bool on the person's Animator is set, and WalkCycle swings the legs from the
 * movement it sees, whoever causes it. The tests therefore drive the first through the bool and
 * the second by placing the person by hand, and run frames in between. The rest covers where
 * passengers are placed and how many different looks the seeds can produce.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "content/models/PersonBuilder.h"
#include "content/models/PersonMeshes.h"
#include "content/models/WalkCycle.h"
#include "content/models/WalkToTarget.h"
#include "platform/core/GameObject.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"

using namespace cb;
using namespace cb::models;

namespace {
// A person at the origin and a door to walk to. Members are initialised in the order they are
// declared, and each needs earlier ones: the world takes the preference store, the objects come
// from the world, and the components are added to the person. Reordering them would use a member
// before it exists.
struct Stop {
    MemoryPreferenceStore prefs;
    World world{prefs};
    GameObject& door = world.createObject("Door Volume");
    GameObject& person = buildPerson(world, 7);
    Animator& animator = person.addComponent<Animator>();
    WalkToTarget& walk = person.addComponent<WalkToTarget>();
    Stop() {
        // The door is 5 units away along the ground, from 4 in x and 3 in z. Its height of 0.9
        // must not lift the walker, which is why y is checked to stay 0.
        door.transform().setPosition({4, 0.9f, 3});
        walk.target = &door;
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.frame(1 / 60.f);
    }
};
}  // namespace

TEST(WalkToTarget, WaitsForTheBoolThenWalksToTheDoorFacingItAndStops) {
    Stop s;
    s.run(1);
    EXPECT_EQ(s.person.transform().position(), glm::vec3(0));

    s.animator.SetBool("Walk To Enter Car", true);
    s.run(1);
    const glm::vec3 p = s.person.transform().position();
    EXPECT_NEAR(glm::length(p), 1.4f, 0.1f);  // a walking pace
    EXPECT_EQ(p.y, 0);                         // stays on the ground
    EXPECT_TRUE(s.walk.walking());
    EXPECT_GT(glm::dot(s.person.transform().forward(), glm::normalize(glm::vec3(4, 0, 3))), 0.99f);
    // The limbs swing while it walks.
    EXPECT_GT(std::abs(s.person.getComponent<WalkCycle>()->legAngle()) +
                  std::abs(s.person.findChild("Leg L")->transform().localRotation.x),
              0.0f);

    // At most 3.6 units are left after the first second, about 2.6 s at 1.4 a second, so 4 s is
    // ample.
    s.run(4);
    EXPECT_TRUE(s.walk.arrived());
    EXPECT_FALSE(s.walk.walking());
    const glm::vec3 end = s.person.transform().position();
    // Measured in x and z alone, because the door's centre is above the ground the walker stays
    // on.
    EXPECT_NEAR(glm::length(glm::vec2(end.x - 4, end.z - 3)), s.walk.stopDistance, 0.02f);
    s.run(1);
    EXPECT_EQ(s.person.transform().position(), end);
    EXPECT_NEAR(s.person.getComponent<WalkCycle>()->legAngle(), 0, 1e-3);
}

TEST(WalkToTarget, StopsWhereItIsWhenTheBoolClearsOrTheDoorGoes) {
    Stop s;
    s.animator.SetBool("Walk To Enter Car", true);
    s.run(1);
    s.animator.SetBool("Walk To Enter Car", false);
    // Read after the bool is cleared but before another frame runs, so the equality below allows
    // no last step.
    const glm::vec3 here = s.person.transform().position();
    s.run(1);
    EXPECT_EQ(s.person.transform().position(), here);

    // Destroyed objects go at the end of the frame: from the next one on it stands still.
    s.animator.SetBool("Walk To Enter Car", true);
    s.world.destroy(s.door);
    s.world.frame(1 / 60.f);
    const glm::vec3 last = s.person.transform().position();
    // One frame of walking at 1.4 a second covers about 0.023. That step is still taken because
    // the door exists until this frame ends.
    EXPECT_NEAR(glm::distance(last, here), 1.4f / 60, 1e-3);
    s.run(1);
    EXPECT_EQ(s.person.transform().position(), last);
}

TEST(WalkCycle, LegsSwingOppositeWhileMovingAndRestWhenStill) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& person = buildPerson(world, 3);
    GameObject& left = *person.findChild("Leg L");
    GameObject& right = *person.findChild("Leg R");
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        // Moves the person 1.4 units a second towards -z by hand; with no WalkToTarget on it, the
        // swing can come only from the change of position.
        person.transform().setPosition({0, 0, -1.4f * static_cast<float>(i) / 60.0f});
        world.frame(1 / 60.f);
        const float a = left.transform().localRotation.x, b = right.transform().localRotation.x;
        // Near the middle of a swing, and in the first frame, where the person has not moved yet,
        // both angles are about zero and their signs mean nothing.
        if (std::abs(a) > 1e-3f) {
            EXPECT_LT(a * b, 0);  // one forward, one back
        }
        most = std::max(most, std::abs(a));
    }
    // The x of a rotation about the x axis is the sine of half the angle, so 0.15 stands for a
    // swing of about 17 degrees.
    EXPECT_GT(most, 0.15f);  // sin of half of a good 20+ degree swing
    // Half a second without movement is allowed for the legs to come back to rest.
    for (int i = 0; i < 30; ++i) world.frame(1 / 60.f);
    EXPECT_NEAR(left.transform().localRotation.x, 0, 1e-4);
    EXPECT_NEAR(right.transform().localRotation.x, 0, 1e-4);

    // Carried along by a moving bus, a passenger does not walk.
    GameObject& bus = world.createObject("Bus");
    GameObject& rider = buildPerson(world, 4, &bus);
    for (int i = 0; i < 60; ++i) {
        // The bus covers 8 units a second while the rider's position relative to it never changes,
        // so the leg angle must be exactly 0 in each frame.
        bus.transform().setPosition({0, 0, -8.0f * static_cast<float>(i) / 60.0f});
        world.frame(1 / 60.f);
        ASSERT_EQ(rider.getComponent<WalkCycle>()->legAngle(), 0) << i;
    }
}

TEST(PassengerGroup, StandsInsideTheAisle) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& group = buildPassengerGroup(world, 11, 6);
    ASSERT_EQ(group.childCount(), 6u);
    for (std::size_t i = 0; i < group.childCount(); ++i) {
        const glm::vec3 p = group.child(static_cast<long long>(i)).transform().localPosition;
        EXPECT_LT(std::abs(p.x), 0.5f);
        EXPECT_LT(std::abs(p.z), 5.0f);
    }
    GameObject& waiting = buildWaitingPassenger(world, 4);
    // A waiting passenger must come with both parts, since the walker acts on a bool held by the
    // Animator.
    EXPECT_NE(waiting.getComponent<Animator>(), nullptr);
    EXPECT_NE(waiting.getComponent<WalkToTarget>(), nullptr);
}

TEST(PersonMeshes, SeedsVaryTheLookWithinBudget) {
    std::set<std::tuple<int, int, int>> tops;
    for (std::uint32_t seed = 0; seed < 24; ++seed) {
        const PersonMeshes& m = PersonMeshes::forSeed(seed);
        EXPECT_GE(m.triangleCount(), 150u);
        EXPECT_LE(m.triangleCount(), 400u);
        EXPECT_GT(m.height, 1.5f);
        EXPECT_LT(m.height, 2.0f);
        // The colour of the first body vertex stands in for the look of the whole person; 24 seeds
        // must give at least five different ones.
        const Vertex& v = m.body->vertices.front();
        tops.insert({v.r, v.g, v.b});
    }
    EXPECT_GE(tops.size(), 5u);
    EXPECT_EQ(&PersonMeshes::forSeed(5), &PersonMeshes::forSeed(5));
    // The crowd asks for a new seed with every walker it makes, for as long as the game runs:
    // the looks, and so the cache, stay bounded.
    std::set<const PersonMeshes*> looks;
    // Twenty times as many seeds as there are looks must give exactly kLooks different addresses:
    // each look is reached and no seed adds another.
    for (std::uint32_t seed = 5000; seed < 5000 + 20 * PersonMeshes::kLooks; ++seed)
        looks.insert(&PersonMeshes::forSeed(seed));
    EXPECT_EQ(looks.size(), std::size_t(PersonMeshes::kLooks));
}
