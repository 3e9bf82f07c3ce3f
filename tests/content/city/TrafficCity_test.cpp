#include <gtest/gtest.h>

#include "content/city/CityGenerator.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/traffic/TrafficSystem.h"

using namespace cb;

// The game's own city with a full load of cars: they keep flowing through the junctions,
// never run into each other and none gets stuck for good.
TEST(TrafficCity, FortyCarsKeepMovingThroughTheCity) {
    const city::CityLayout& c = city::layout();
    MemoryPreferenceStore prefs;
    World world(prefs);
    auto& traffic = world.addModule(
        std::make_unique<TrafficSystem>(LaneNetwork::fromLanes(c.lanes->lanes()), 3));
    GameObject& bus = world.createObject("Bus");
    const glm::vec2 at = c.lanes->lane(0).points.front();
    bus.transform().setPosition({at.x, 0, at.y});
    traffic.setPlayer(&bus);
    traffic.setCount(40);

    std::vector<glm::vec3> last;
    std::vector<float> travelled(40, 0.0f);
    float closest = 1e9f;
    for (int i = 0; i < 60 * 50; ++i) {
        world.frame(0.02f);
        if (i == 0) {
            ASSERT_EQ(traffic.carCount(), 40u);
            for (std::size_t k = 0; k < 40; ++k)
                last.push_back(traffic.car(k)->transform().position());
        }
        if (i % 10) continue;
        for (std::size_t k = 0; k < 40; ++k) {
            const glm::vec3 p = traffic.car(k)->transform().position();
            const float step = glm::length(p - last[k]);
            if (step < 20.0f) travelled[k] += step;  // a respawn is a jump, not a drive
            last[k] = p;
        }
        for (std::size_t k = 0; k < 40; ++k)
            for (std::size_t j = 0; j < k; ++j)
                closest = std::min(closest, glm::length(last[k] - last[j]));
    }
    int moving = 0;
    for (float d : travelled) moving += d > 150.0f;
    EXPECT_GE(moving, 36);
    EXPECT_EQ(traffic.stuckRespawns(), 0);
    EXPECT_GT(closest, 3.5f);  // centres: side by side in two lanes is 4 m, nose to tail more
}
