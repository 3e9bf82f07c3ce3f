#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGrid.h"

using namespace cb;

namespace {
// 20 x 20 one-metre cells with a wall down x = 10 that leaves a gap only at the far end.
std::unique_ptr<NavGrid> walledGrid() {
    return std::make_unique<NavGrid>(glm::vec2(0), 1.0f, 20, 20,
                                     [](int x, int z) { return !(x == 10 && z < 17); });
}
}  // namespace

TEST(NavAgent, WalksRoundAWallAndArrives) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    NavGrid& grid = world.addModule(walledGrid());
    GameObject& walker = world.createObject("Walker");
    walker.transform().setPosition({2.5f, 0.2f, 2.5f});
    auto& agent = walker.addComponent<NavAgent>();
    agent.speed = 2.0f;
    agent.setDestination({17.5f, 0, 2.5f});

    float walked = 0;
    glm::vec3 last = walker.transform().position();
    for (int i = 0; i < 60 * 40 && !agent.arrived(); ++i) {
        world.frame(1 / 60.f);
        const glm::vec3 p = walker.transform().position();
        ASSERT_TRUE(grid.walkable({p.x, p.z})) << "stepped into the wall at " << p.x << ", " << p.z;
        walked += glm::length(p - last);
        last = p;
    }
    EXPECT_TRUE(agent.arrived());
    EXPECT_FALSE(agent.walking());
    EXPECT_FLOAT_EQ(walker.transform().position().y, 0.2f);  // keeps its height
    // Up past the wall's end and back down: about 2 x 15 m plus the 15 m across, no zigzag.
    EXPECT_GT(walked, 29.0f);
    EXPECT_LT(walked, 38.0f);
    EXPECT_LE(agent.path().size(), 5u);  // string-pulled to a few corners

    for (int i = 0; i < 30; ++i) world.frame(1 / 60.f);  // and stays there
    EXPECT_NEAR(walker.transform().position().x, 17.5f, 0.3f);
}

TEST(NavGrid, UnreachableGoalEndsAtTheNearestReachableCell) {
    // A box of walls round the goal.
    NavGrid grid(glm::vec2(0), 1.0f, 12, 12, [](int x, int z) {
        const bool ring =
            (x >= 6 && x <= 10 && z >= 6 && z <= 10) && !(x >= 7 && x <= 9 && z >= 7 && z <= 9);
        return !ring;
    });
    const auto path = grid.findPath({1.5f, 1.5f}, {8.5f, 8.5f});
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.front(), glm::vec2(1.5f, 1.5f));
    // Beside the wall, as close as the outside gets (three cells from the goal).
    EXPECT_NEAR(glm::length(path.back() - glm::vec2(8.5f, 8.5f)), 3.0f, 0.01f);
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_TRUE(grid.lineOfSight(path[i - 1], path[i]));
    EXPECT_FALSE(grid.lineOfSight({1.5f, 8.5f}, {11.5f, 8.5f}));
}
