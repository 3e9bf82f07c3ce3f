#include "app/Autoplay.h"

#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/GameHarness.h"
#include "platform/physics/RigidBody.h"

namespace cb {
namespace {

struct Drive {
    Autoplay::Result result;
    std::vector<glm::vec3> bodies;  // where every body ended, in the world's order
};

// Half a level (a leg among walkers and traffic, the boarding, the next leg's start),
// then where everything is.
Drive drive(bool presented) {
    auto game = test::quietGame();
    World& world = game->world();
    world.app().presented = presented;
    std::ostringstream out;
    Autoplay autoplay(world, out);
    int frames = 0;
    autoplay.stepper = [&](float step) {
        world.frame(step);
        return ++frames < 30 * 60;
    };
    Drive d;
    d.result = autoplay.playLevel(0);
    world.forEachComponentOf<RigidBody>([&](RigidBody& b) { d.bodies.push_back(b.transform().position()); });
    return d;
}

// Leaving out what only feeds the picture must not change anything the game decides.
TEST(Autoplay, AHeadlessRunDecidesExactlyAsADrawnOne) {
    const Drive shown = drive(true), unshown = drive(false);
    EXPECT_EQ(shown.result.reason, "stopped");
    EXPECT_EQ(unshown.result.reason, "stopped");
    EXPECT_GE(shown.result.marks.size(), 3u);  // past the pick-up
    EXPECT_EQ(shown.result.seconds, unshown.result.seconds);
    EXPECT_EQ(shown.result.marks, unshown.result.marks);
    ASSERT_GT(shown.bodies.size(), 10u);
    ASSERT_EQ(shown.bodies.size(), unshown.bodies.size());
    for (std::size_t i = 0; i < shown.bodies.size(); ++i) EXPECT_EQ(shown.bodies[i], unshown.bodies[i]) << "body " << i;
}

}  // namespace
}  // namespace cb
