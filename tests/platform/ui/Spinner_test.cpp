#include "platform/ui/Spinner.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"

namespace cb {
namespace {

// The z angle in degrees, counter-clockwise positive, from -180 to 180.
float turnOf(const GameObject& o) {
    const glm::quat& q = o.transform().localRotation;
    return glm::degrees(std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)));
}

TEST(Spinner, TurnsWithRealTimeEvenWhileTheGameIsPaused) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& icon = world.createObject("LoadingIcon");
    auto& spin = icon.addComponent<Spinner>();
    spin.degreesPerSecond = -90;  // clockwise
    world.frame(0.0f);            // starts it
    world.time().timeScale = 0;   // a paused game, a loading screen
    for (int i = 0; i < 10; ++i) world.frame(0.05f);
    EXPECT_NEAR(turnOf(icon), -45.0f, 0.5f);
    EXPECT_NEAR(icon.transform().localScale.x, 1.0f, 1e-6f);

    // Many turns later it is still a plain turn: no drift into a scale or a tilt.
    for (int i = 0; i < 2000; ++i) world.frame(0.05f);
    const glm::quat& q = icon.transform().localRotation;
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-4f);
    EXPECT_NEAR(std::abs(q.x) + std::abs(q.y), 0.0f, 1e-4f);
    EXPECT_NEAR(turnOf(icon), -45.0f, 1.0f);  // 2000 * 0.05 s * 90 deg/s = 25 whole turns
}

}  // namespace
}  // namespace cb
