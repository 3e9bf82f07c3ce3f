#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/drive/SteeringWheel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace cb;

// The interface knows no wheel: it turns any control that has a drag value, by the pointer's
// angle round its centre, and lets a slider under another finger work as before.
TEST(SteeringWheel, TurnsByThePointersAngleRoundItsCentre) {
    MemoryPreferenceStore prefs;
    World world{prefs};
    UiSystem& ui = world.addModule(std::make_unique<UiSystem>(world));
    ui.setViewport(1280, 720);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& o = world.createObject("Wheel", &canvas);
    o.addComponent<RectTransform>().place({0, 0}, {800, 300}, {200, 200});
    o.addComponent<Image>();
    auto& wheel = o.addComponent<SteeringWheel>();

    ui.pointerDown(1, {900, 300});   // top of the wheel
    ui.pointerMove(1, {1000, 400});  // a quarter turn clockwise
    EXPECT_NEAR(wheel.value, 90.0f / wheel.maxAngle, 1e-4);
    ui.pointerMove(1, {800, 400});  // on round to a quarter turn anticlockwise
    EXPECT_NEAR(wheel.value, -90.0f / wheel.maxAngle, 1e-4);
    ui.pointerUp(1, {800, 400});
}
