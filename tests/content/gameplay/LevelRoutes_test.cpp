#include <gtest/gtest.h>

#include "content/city/LevelGenerator.h"
#include "content/gameplay/LevelRoutes.h"
#include "platform/drive/Autopilot.h"

using namespace cb;

// Stops of different levels sit across the road from each other, 4 m apart: a trip must
// follow a leg that ends in its own stop's volume, not one that ends opposite it.
TEST(LevelRoutes, EveryLegTheAutopilotIsGivenEndsInsideItsStop) {
    Autopilot::resetStatics();
    installLevelRoutes();
    for (const city::LevelDef& level : city::levels()) {
        const city::TripStop* stops[] = {&level.pickup, &level.dropoff, &level.finish};
        for (std::size_t leg = 0; leg < 3; ++leg) {
            SCOPED_TRACE("level " + std::to_string(level.number) + " leg " + std::to_string(leg));
            const auto& points = level.legs[leg].points;
            ASSERT_GT(points.size(), 6u);
            const city::TriggerVolume& stop = stops[leg]->trigger;
            // From wherever the bus came to rest in the stop before: the first metres of the leg.
            for (float metres = 0; metres <= 8; metres += 0.5f) {
                const float step = city::RoutePlanner::kSpacing;
                const std::size_t i = static_cast<std::size_t>(metres / step);
                const glm::vec3 a = points[i].position, b = points[i + 1].position;
                const glm::vec3 from = a + (b - a) * (metres / step - static_cast<float>(i));
                const auto path = Autopilot::planner(from, b - a, stop.centre);
                ASSERT_FALSE(path.empty()) << metres << " m along";
                EXPECT_TRUE(stop.contains(path.back().position + glm::vec3(0, stop.centre.y, 0))) << metres << " m along";
            }
        }
    }
    Autopilot::resetStatics();
}
