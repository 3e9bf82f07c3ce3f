#include "platform/ui/InterfaceScaler.h"

#include <gtest/gtest.h>

#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace cb {
namespace {

// A 1280 x 720 canvas with a screen stretched over it, as the game builds them.
struct Scaling : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
    GameObject* screen = nullptr;
    void SetUp() override {
        ui = &world.addModule(std::make_unique<UiSystem>(world));
        ui->setViewport(1280, 720);
        canvas = &world.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<InterfaceScaler>();
        screen = &world.createObject("Screen", canvas);
        screen->addComponent<RectTransform>().stretch();
        screen->addComponent<InterfaceScaler>();
    }
    // A control placed at `anchor` (0..1 each way), `offset` from it.
    GameObject& control(const char* name, GameObject& parent, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
        GameObject& o = world.createObject(name, &parent);
        o.addComponent<RectTransform>().place(anchor, offset, size);
        o.addComponent<Image>();
        o.addComponent<Button>();
        return o;
    }
    float scaleOf(GameObject& o) { return o.transform().localScale.x; }
    void frame() { world.frame(1 / 60.f); }
};

TEST_F(Scaling, CornerControlsGrowOutOfTheirCornersAndPressesFollowThem) {
    GameObject& pause = control("Pause", *screen, {1, 0}, {-20, 20}, {80, 80});  // top right
    GameObject& pedal = control("Pedal", *screen, {1, 1}, {-20, -20}, {100, 200});
    GameObject& brake = control("Brake", *screen, {1, 1}, {-140, -20}, {100, 120});
    ui->setInterfaceScale(1.5f);
    frame();
    EXPECT_FLOAT_EQ(scaleOf(pause), 1.5f);
    EXPECT_FLOAT_EQ(scaleOf(pedal), 1.5f);
    // The brake keeps its place beside the pedal: its offset from the corner grew too.
    EXPECT_FLOAT_EQ(brake.getComponent<RectTransform>()->anchoredPosition.x, -210.0f);
    // A press where the brake now shows reaches it; one where only the old brake was does not.
    const glm::vec2 shownCentre{1280 - 210 - 75, 720 - 30 - 90};
    EXPECT_EQ(ui->hitTest(shownCentre), brake.getComponent<Button>());
    EXPECT_NE(ui->hitTest({1280 - 140 - 90, 720 - 20 - 10}), brake.getComponent<Button>());

    ui->setInterfaceScale(1.0f);
    frame();
    EXPECT_FLOAT_EQ(scaleOf(brake), 1.0f);
    EXPECT_FLOAT_EQ(brake.getComponent<RectTransform>()->anchoredPosition.x, -140.0f);
}

TEST_F(Scaling, GrowthStopsWhereControlsWouldMeetOrLeaveTheScreen) {
    struct Case {
        const char* what;
        glm::vec2 size;
        float want, get;
    };
    // Two controls 20 in from the two bottom corners, growing out of them.
    const Case cases[] = {
        {"room enough", {300, 100}, 1.5f, 1.5f},
        {"they would meet", {600, 100}, 1.5f, 1280.0f / 1240.0f},
        {"smaller is always fine", {600, 100}, 0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        GameObject& left = control("Left", *screen, {0, 1}, {20, -20}, c.size);
        GameObject& right = control("Right", *screen, {1, 1}, {-20, -20}, c.size);
        ui->setInterfaceScale(c.want);
        frame();
        EXPECT_NEAR(scaleOf(left), c.get, 0.01f) << c.what;
        EXPECT_NEAR(scaleOf(right), c.get, 0.01f) << c.what;
        world.destroy(left);
        world.destroy(right);
        frame();
    }
    // A centred control nearly as wide as the screen grows only to its margins; the rest
    // of the screen still gets the size asked for.
    GameObject& bar = control("Bar", *screen, {0.5f, 1}, {0, -10}, {1240, 60});
    GameObject& corner = control("Corner", *screen, {0, 0}, {10, 10}, {100, 100});
    ui->setInterfaceScale(1.4f);
    frame();
    EXPECT_NEAR(scaleOf(bar), (1280.0f - 16) / 1240, 0.01f);
    EXPECT_NEAR(scaleOf(corner), 1.4f, 0.01f);
}

TEST_F(Scaling, APanelLargerThanItsShadeIsShrunkToFitWhole) {
    GameObject& shade = world.createObject("Shade", screen);
    shade.addComponent<RectTransform>().stretch();
    shade.addComponent<Image>();
    shade.addComponent<InterfaceScaler>();
    GameObject& card = control("Card", shade, {0.5f, 0.5f}, {0, 0}, {960, 660});
    GameObject& ok = control("Ok", card, {0.5f, 1}, {0, -40}, {200, 60});
    ui->setInterfaceScale(1.5f);
    frame();
    EXPECT_NEAR(scaleOf(card), (720.0f - 16) / 660, 0.01f) << "it grows only as far as the screen's margins";
    EXPECT_FLOAT_EQ(scaleOf(ok), 1.0f) << "inside a scaled panel nothing is scaled again";

    // On a canvas that holds less than the card (a narrow window), it shrinks to fit.
    ui->setViewport(640, 720);
    frame();
    frame();
    const Rect room = canvas->getComponent<Canvas>()->rect();
    EXPECT_LT(scaleOf(card), 1.0f);
    EXPECT_LE(960 * scaleOf(card), room.w);
}

}  // namespace
}  // namespace cb
