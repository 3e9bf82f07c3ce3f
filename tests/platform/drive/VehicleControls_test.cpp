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
