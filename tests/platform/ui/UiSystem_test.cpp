#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

using namespace cb;

namespace {
struct Ui : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
    void SetUp() override {
        ui = &world.addModule(std::make_unique<UiSystem>(world));
        ui->setViewport(1280, 720);
        canvas = &world.createObject("Canvas");
        canvas->addComponent<Canvas>();
    }
    GameObject& box(const char* name, GameObject& parent, glm::vec2 pos, glm::vec2 size) {
        GameObject& o = world.createObject(name, &parent);
        o.addComponent<RectTransform>().place({0, 0}, pos, size);
        o.addComponent<Image>();
        return o;
    }
    void tap(glm::vec2 p) {
        ui->pointerDown(0, p);
        ui->pointerUp(0, p);
    }
};
}  // namespace

TEST_F(Ui, APanelCoversTheControlsBeneathIt) {
    auto& buy = box("Buy", *canvas, {100, 100}, {200, 80}).addComponent<Button>();
    int clicks = 0;
    buy.onClick.addListener(buy, [&] { ++clicks; });
    tap({150, 130});
    EXPECT_EQ(clicks, 1);

    GameObject& panel = box("Panel", *canvas, {0, 0}, {1280, 720});
    auto& ok = box("Ok", panel, {600, 500}, {100, 60}).addComponent<Button>();
    world.frame(1 / 60.f);
    tap({150, 130});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui->hitTest({650, 520}), &ok);
    EXPECT_EQ(ui->reachableControls(), std::vector<Selectable*>{&ok});

    panel.setActive(false);
    tap({150, 130});
    EXPECT_EQ(clicks, 2);
}

// The topmost target wins: later siblings over earlier ones (however deep those go),
// children over their parents, a higher canvas over a lower; one that cannot be pressed
// still covers what is beneath it.
TEST_F(Ui, TheHitIsTheTopmostTargetInDrawingOrder) {
    GameObject& back = box("Back", *canvas, {0, 0}, {400, 400});
    auto& deep = box("Deep", back, {100, 100}, {100, 100}).addComponent<Button>();
    box("Label", deep.gameObject(), {0, 0}, {100, 100});  // part of the button it sits on
    auto& front = box("Front", *canvas, {150, 150}, {100, 100}).addComponent<Button>();
    box("Hidden", *canvas, {0, 0}, {400, 400}).setActive(false);
    EXPECT_EQ(ui->hitTest({120, 120}), &deep);
    EXPECT_EQ(ui->hitTest({160, 160}), &front);
    EXPECT_EQ(ui->hitTest({300, 300}), nullptr);  // the backdrop is no control
    EXPECT_EQ(ui->hitTest({600, 600}), nullptr);  // nothing there
    front.interactable = false;
    EXPECT_EQ(ui->hitTest({160, 160}), nullptr);

    GameObject& top = world.createObject("Top");
    top.addComponent<Canvas>().sortOrder = 1;
    auto& over = box("Over", top, {110, 110}, {20, 20}).addComponent<Button>();
    EXPECT_EQ(ui->hitTest({120, 120}), &over);
    EXPECT_EQ(ui->hitTest({105, 105}), &deep);
}

TEST_F(Ui, PedalsAreHeldAndAClickNeedsTheReleaseOnTheButton) {
    auto& pedal = box("Pedal", *canvas, {1100, 500}, {120, 180}).addComponent<Button>();
    std::vector<std::string> events;
    pedal.onPress.addListener(pedal, [&] { events.push_back("press"); });
    pedal.onRelease.addListener(pedal, [&] { events.push_back("release"); });
    pedal.onClick.addListener(pedal, [&] { events.push_back("click"); });
    ui->pointerDown(3, {1150, 600});
    EXPECT_TRUE(pedal.pressed);
    ui->pointerUp(3, {10, 10});  // slid off before letting go
    EXPECT_FALSE(pedal.pressed);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(Ui, SlidersAndFields) {
    auto& slider = box("Volume", *canvas, {100, 300}, {400, 40}).addComponent<Slider>();
    ui->pointerDown(0, {100 + 300, 320});
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    ui->pointerMove(0, {50, 320});
    EXPECT_FLOAT_EQ(slider.value(), 0.0f);
    ui->pointerUp(0, {50, 320});

    auto& field = box("Name", *canvas, {100, 500}, {300, 50}).addComponent<InputField>();
    std::string ended;
    field.onEndEdit.addListener(field, [&](std::string t) { ended = t; });
    tap({150, 520});
    world.input().textInput = "Zoë";
    world.frame(1 / 60.f);
    tap({700, 700});  // elsewhere: the edit ends
    EXPECT_EQ(ended, "Zoë");
}

TEST_F(Ui, TabMovesTheFocusAndEnterClicks) {
    auto& a = box("A", *canvas, {0, 0}, {100, 50}).addComponent<Button>();
    auto& b = box("B", *canvas, {200, 0}, {100, 50}).addComponent<Button>();
    b.interactable = false;
    auto& c = box("C", *canvas, {400, 0}, {100, 50}).addComponent<Button>();
    int clicked = 0;
    c.onClick.addListener(c, [&] { ++clicked; });
    ui->moveFocus(1);
    EXPECT_EQ(ui->focused(), &a);
    ui->moveFocus(1);
    EXPECT_EQ(ui->focused(), &c);  // the disabled button is skipped
    world.input().setKey(Key::Enter, true);
    world.frame(1 / 60.f);
    EXPECT_EQ(clicked, 1);
}

// Esc (or pause) and Enter (or the pad's A) press the topmost way back or prompt the
// player can reach; a covered one is left alone, and the focus comes before the prompt.
TEST_F(Ui, EscAndEnterPressTheTopmostReachableBackAndPrompt) {
    std::string pressed;
    auto button = [&](const char* name, GameObject& parent, glm::vec2 at, Button::Role role) -> Button& {
        auto& b = box(name, parent, at, {100, 50}).addComponent<Button>();
        b.role = role;
        b.onClick.addListener(b, [&pressed, name] { pressed += name; pressed += ' '; });
        return b;
    };
    auto press = [&](Key k) {
        pressed.clear();
        world.input().setKey(k, true);
        world.frame(1 / 60.f);
        world.input().setKey(k, false);
        world.frame(1 / 60.f);
        return pressed;
    };
    button("Pause", *canvas, {1100, 20}, Button::Role::Cancel);
    button("Horn", *canvas, {500, 600}, Button::Role::Plain);
    Button& load = button("Load", *canvas, {600, 500}, Button::Role::Confirm);
    EXPECT_EQ(press(Key::Escape), "Pause ");
    EXPECT_EQ(press(Key::Enter), "Load ");
    EXPECT_EQ(press(Key::P), "Pause ");  // the pause action's own key does the same

    // A panel over everything with its own close and OK: only those answer now.
    GameObject& panel = box("Panel", *canvas, {0, 0}, {1280, 720});
    button("Close", panel, {900, 100}, Button::Role::Cancel);
    Button& ok = button("Ok", panel, {600, 400}, Button::Role::Confirm);
    EXPECT_EQ(press(Key::Escape), "Close ");
    EXPECT_EQ(press(Key::Enter), "Ok ");
    ok.interactable = false;
    EXPECT_EQ(press(Key::Enter), "");  // Load is covered, the disabled OK is no prompt

    // A focused control takes Enter before any prompt.
    panel.setActive(false);
    ui->moveFocus(1);
    ASSERT_NE(ui->focused(), nullptr);
    const std::string focusedName = ui->focused()->gameObject().name();
    EXPECT_EQ(press(Key::Enter), focusedName + " ");
    EXPECT_NE(ui->focused(), &load) << "the test needs the focus off the prompt";

    // Rebound, confirming follows its new key and leaves the old one.
    ASSERT_TRUE(world.input().bindings.bindKey(Action::Confirm, 0, Key::K));
    EXPECT_EQ(press(Key::Enter), "");
    EXPECT_EQ(press(Key::K), focusedName + " ");
}

TEST(UiScale, CanvasKeepsTheReferenceHeightOnWideWindows) {
    MemoryPreferenceStore prefs;
    World world(prefs);
    UiSystem ui(world);
    ui.setViewport(2560, 1440);
    EXPECT_FLOAT_EQ(ui.scale(), 2.0f);
    ui.setViewport(1600, 720);  // a long phone in landscape
    EXPECT_GT(ui.toCanvas({1600, 0}).x, 1280.0f);
}
