#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/drive/OnScreenInput.h"
#include "platform/drive/SteeringWheel.h"
#include "platform/drive/VehicleController.h"
#include "platform/ui/WidgetPaint.h"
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

namespace {

// Keeps the turn the wheel was drawn with.
class TurnRecorder : public WidgetPaint {
public:
    float turnDegrees = 0;
    float scale() const override { return 1; }
    void shadow(const Rect&, float, float, const glm::vec4&) override {}
    void circle(glm::vec2, float, const glm::vec4&) override {}
    void icon(std::string_view, const Rect&, const glm::vec4&) override {}
    void pushTransform(glm::vec2, float radians) override { turnDegrees = glm::degrees(radians); }
    void popTransform() override {}
    glm::vec4 pressed(const glm::vec4& c) const override { return c; }
    glm::vec4 disabled(const glm::vec4& c) const override { return c; }
    glm::vec4 accent() const override { return {}; }
};

}  // namespace

// Steered by the keys (or a pad), the wheel on screen turns with the bus's steering; held by
// a finger it shows the finger's turn.
TEST(SteeringWheel, ShowsTheSteeringTheBusUses) {
    MemoryPreferenceStore prefs;
    World world{prefs};
    auto& bus = world.createObject("Bus").addComponent<VehicleController>();
    GameObject& canvas = world.createObject("Canvas");
    auto& input = canvas.addComponent<OnScreenInput>();
    GameObject& o = world.createObject("Wheel", &canvas);
    auto& wheel = o.addComponent<SteeringWheel>();
    input.steeringWheel = &wheel;
    const Rect r{0, 0, 200, 200};
    auto drawnTurn = [&] {
        TurnRecorder paint;
        wheel.paint(paint, r, false);
        return paint.turnDegrees;
    };

    world.input().setKey(Key::Right, true);
    for (int i = 0; i < 30; ++i) world.frame(1 / 60.f);
    const float steer = bus.lastControls().steer;
    ASSERT_GT(steer, 0.3f);
    EXPECT_NEAR(drawnTurn(), steer * wheel.maxAngle, 1e-3f);
    world.input().setKey(Key::Right, false);
    world.input().setKey(Key::Left, true);
    for (int i = 0; i < 60; ++i) world.frame(1 / 60.f);
    EXPECT_NEAR(drawnTurn(), -wheel.maxAngle, 1e-3f) << "full lock to the left";
    world.input().setKey(Key::Left, false);
    for (int i = 0; i < 60; ++i) world.frame(1 / 60.f);
    EXPECT_NEAR(drawnTurn(), 0.0f, 1e-3f) << "back at the centre when the keys are let go";

    wheel.pressed = true;
    wheel.value = -0.25f;
    EXPECT_NEAR(drawnTurn(), -0.25f * wheel.maxAngle, 1e-3f);
}
