#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/drive/DashboardIndicator.h"
#include "platform/drive/OnScreenInput.h"
#include "platform/drive/VehicleController.h"

using namespace cb;

TEST(VehicleControls, KeyboardGamepadAndScreenMixAndNeedPlayerControl) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    auto& bus = world.createObject("Bus").addComponent<VehicleController>();
    GameObject& canvas = world.createObject("Canvas");
    auto& input = canvas.addComponent<OnScreenInput>();
    auto& pedal = world.createObject("Accelerator", &canvas).addComponent<Button>();
    auto& left = world.createObject("Left", &canvas).addComponent<Button>();
    input.accelerator = &pedal;
    input.steerLeft = &left;

    pedal.pointerDown();
    world.input().setKey(Key::D, true);  // right on the keyboard, left on screen: they cancel
    left.pointerDown();
    world.input().setTriggers(0.4f, 0);  // the brake trigger part-way
    world.frame(1 / 60.f);
    EXPECT_FLOAT_EQ(bus.lastControls().throttle, 1);
    EXPECT_FLOAT_EQ(bus.lastControls().brake, 0.4f);
    EXPECT_FLOAT_EQ(bus.lastControls().steer, 0);

    bus.playerControl = false;
    world.frame(1 / 60.f);
    EXPECT_FLOAT_EQ(bus.lastControls().throttle, 0);
    EXPECT_EQ(VehicleController::current.get(), &bus);
}

TEST(DashboardIndicator, APressTogglesTheSideAndRaisesFlagsOnlyFromOff) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    DashboardIndicator::resetStatics();
    auto& bus = world.createObject("Bus").addComponent<VehicleController>();
    GameObject& dash = world.createObject("Dash");
    auto& leftIcon = world.createObject("L", &dash).addComponent<Image>();
    auto& leftButton = dash.addComponent<DashboardIndicator>();
    leftButton.icon = &leftIcon;

    leftButton.press();
    EXPECT_EQ(bus.indicator(), VehicleController::Indicator::Left);
    EXPECT_TRUE(DashboardIndicator::LeftIndBool && DashboardIndicator::SoundIsPlaying);
    world.frame(1 / 60.f);
    EXPECT_NE(leftIcon.color, Color::white());  // lit while on

    DashboardIndicator::resetStatics();
    leftButton.press();  // off again: the icon was lit, so no flags
    EXPECT_EQ(bus.indicator(), VehicleController::Indicator::Off);
    EXPECT_FALSE(DashboardIndicator::LeftIndBool || DashboardIndicator::SoundIsPlaying);
}

// Keys turn the wheel gradually and come back to the centre quickly when released; the
// faster the bus, the less far a held key turns it. A stick is passed on as it is.
TEST(VehicleControls, KeysSteerGraduallyLessAtSpeedAndCentreWhenReleased) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    auto& bus = world.createObject("Bus").addComponent<VehicleController>();
    auto steerAfter = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) world.frame(1 / 60.f);
        return bus.lastControls().steer;
    };
    world.input().setKey(Key::Right, true);
    const float early = steerAfter(0.1f);
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(early, 0.35f);
    EXPECT_NEAR(steerAfter(0.6f), 1.0f, 1e-4f) << "full lock at a standstill";
    world.input().setKey(Key::Right, false);
    EXPECT_NEAR(steerAfter(SteeringFeel::kReturn + 0.02f), 0.0f, 1e-4f) << "back to the centre";

    // At 45 km/h a held key asks for about the same sideways pull as at 30 km/h: less lock.
    float held[2];
    for (int i = 0; i < 2; ++i) {
        bus.reportDrive(i == 0 ? 30.0f : 45.0f, 1200);
        world.input().setKey(Key::Left, true);
        held[i] = -steerAfter(1.5f);
        world.input().setKey(Key::Left, false);
        steerAfter(0.5f);
    }
    EXPECT_LT(held[0], 1.0f);
    EXPECT_LT(held[1], 0.75f * held[0]);
    EXPECT_GT(held[1], 0.3f);

    world.input().steerAxis = -0.3f;
    EXPECT_NEAR(steerAfter(1 / 60.f), -0.3f, 1e-5f);
}
