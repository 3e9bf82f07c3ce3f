/*
 * Checks two small animated parts by running frames and watching the result. IndicatorBlink
 * follows the enabled state of the Animator on its own object and shows the blink either by
 * switching a lamp object on and off or by changing an Image's colour. Turntable rotates a display
 * stand at a set rate, and a bus parented to the stand turns with it.
 */
#include <gtest/gtest.h>

#include "content/models/BusBuilder.h"
#include "content/models/DisplayStand.h"
#include "content/models/IndicatorBlink.h"
#include "content/models/Turntable.h"
#include "platform/core/GameObject.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"

using namespace cb;
using namespace cb::models;

namespace {
// Counts dark-to-lit changes of `lit` over `seconds`.
template <class F>
int flashes(World& world, float seconds, F lit) {
    int count = 0;
    // The state is sampled before the first frame, so a lamp that is already lit is not counted as
    // a flash.
    bool was = lit();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        world.frame(1 / 60.f);
        if (lit() && !was) ++count;
        was = lit();
    }
    return count;
}
}  // namespace

TEST(IndicatorBlink, LampBlinksAboutOneAndAHalfTimesASecondOnlyWhileTheAnimatorIsEnabled) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& lamp = world.createObject("Indicator L");
    GameObject& glow = world.createObject("Lit", &lamp);
    auto& animator = lamp.addComponent<Animator>();
    // Disabled before any frame runs, so the first two seconds must stay dark.
    animator.setEnabled(false);
    lamp.addComponent<IndicatorBlink>().lamp = &glow;
    auto lit = [&] { return glow.activeSelf(); };

    EXPECT_EQ(flashes(world, 2, lit), 0);
    EXPECT_FALSE(lit());

    animator.setEnabled(true);
    const int n = flashes(world, 4, lit);
    // One and a half flashes a second for 4 s makes 6; one either way allows for where in its
    // cycle the blink starts and ends.
    EXPECT_GE(n, 5);
    EXPECT_LE(n, 7);

    animator.setEnabled(false);
    // The lamp goes dark during a frame, not at the moment the Animator is disabled, so one frame
    // must pass before the check.
    world.frame(1 / 60.f);
    EXPECT_FALSE(lit());
    EXPECT_EQ(flashes(world, 2, lit), 0);
}

TEST(IndicatorBlink, ArrowIconBlinksItsColour) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& arrow = world.createObject("LeftInd");
    auto& image = arrow.addComponent<Image>();
    auto& animator = arrow.addComponent<Animator>();
    auto& blink = arrow.addComponent<IndicatorBlink>();
    animator.setEnabled(false);
    world.frame(1 / 60.f);
    EXPECT_EQ(image.color, blink.darkColor);
    animator.setEnabled(true);
    // No lamp object is set here, so the blink shows in the Image's colour; 2 s at the same rate
    // should give about three flashes.
    EXPECT_GE(flashes(world, 2, [&] { return image.color == blink.litColor; }), 2);
}

TEST(Turntable, DisplayStandTurnsItsBusSlowlyAndSteadily) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    GameObject& stand = buildDisplayStand(world);
    GameObject& bus = buildBus(world, 2, &stand);
    bus.transform().localPosition.y = displayStandTop;
    auto& table = *stand.getComponent<Turntable>();
    table.degreesPerSecond = 20;
    for (int i = 0; i < 60 * 6; ++i) world.frame(1 / 60.f);
    EXPECT_NEAR(glm::dot(bus.transform().forward(), stand.transform().forward()), 1, 1e-4);
    // 360 frames of 1/60 s are 6 s, and 6 s at 20 degrees a second is 120 degrees.
    EXPECT_NEAR(table.angle(), 120, 1.0);
    const glm::vec3 f = stand.transform().forward();  // -z turned 120 degrees about +y
    // At 120 degrees the sine is about 0.866 and the cosine -0.5, so forward is about (-0.866, 0,
    // 0.5).
    EXPECT_NEAR(f.x, -std::sin(glm::radians(table.angle())), 1e-3);
    EXPECT_NEAR(f.z, -std::cos(glm::radians(table.angle())), 1e-3);
}
