/*
 * Checks how HUD colours are sorted into levels, and how the colour-blind palette replaces them on
 * a small HUD built for each test. The fixture wires a time bar, a fuel gauge and a minimap to the
 * cues, and everything after that happens through preferences, image colours and world frames.
 */
#include "content/gameplay/ColourCues.h"

#include <gtest/gtest.h>

#include "common/PrefKeys.h"
#include "content/UiBuilder.h"
#include "platform/core/MemoryPreferenceStore.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"

namespace cb {
namespace {

TEST(ColourCues, TheGamesColoursTellTheirState) {
    using L = ColourCues::Level;
    struct Case {
        Color c;
        L level;
    };
    // Two different greens both count as Good, so a level covers a range of shades, while white
    // carries no state and falls to Other.
    const Case cases[] = {
        {Color::bytes(14, 226, 0), L::Good},   {Color::bytes(46, 204, 113), L::Good},
        {Color::bytes(255, 255, 0), L::Caution}, {Color::bytes(255, 0, 0), L::Low},
        {Color::red(), L::Low},                {Color::white(), L::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(ColourCues::levelOf(c.c), c.level) << c.c.r << "," << c.c.g << "," << c.c.b;
    // The safe colours differ in lightness as well as in hue, so they read apart in grey too.
    auto lightness = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    // The weights give perceived brightness, with green counting most. The differences are
    // absolute, so either colour of a pair may be the lighter one.
    EXPECT_GT(std::abs(lightness(ColourCues::safeColour(L::Good)) - lightness(ColourCues::safeColour(L::Caution))), 0.15f);
    EXPECT_GT(std::abs(lightness(ColourCues::safeColour(L::Caution)) - lightness(ColourCues::safeColour(L::Low))), 0.1f);
}

struct Cues : ::testing::Test {
    MemoryPreferenceStore prefs;
    World world{prefs};
    ColourCues* cues = nullptr;
    Image* bar = nullptr;
    Image* gauge = nullptr;
    Minimap* map = nullptr;
    void SetUp() override {
        ui::UiBuilder b(world);
        GameObject& canvas = b.canvas("Canvas");
        GameObject& hud = b.fill(canvas, "HUD");
        Image& panel = b.panel(hud, "TimerPanel", ui::Anchor::Top, {0, 70}, {380, 46});
        bar = &b.image(panel.gameObject(), "TimeBar", ui::Anchor::Left, {6, 0}, {368, 34}, ui::Style::good());
        gauge = &b.image(hud, "FuelGauge", ui::Anchor::TopRight, {-20, 158}, {96, 96}, Color::bytes(14, 226, 0));
        map = &b.group(hud, "MiniMap", ui::Anchor::TopLeft, {20, 60}, {200, 200}).addComponent<Minimap>();
        // The cues are installed last because they take references to the bar, gauge and map,
        // which must exist by then.
        cues = &ColourCues::install(b, hud, *bar, *gauge, *map);
    }
    void frame() { world.frame(1 / 60.f); }
};

TEST_F(Cues, OnTheSafeColoursCarryShapesAndOffTheGamesColoursComeBack) {
    frame();
    EXPECT_EQ(bar->color, ui::Style::good());
    EXPECT_FALSE(cues->timerMarks->activeSelf());
    EXPECT_FALSE(map->routeArrows);

    // Nothing tells the cues about the new preference; the next frame has to pick it up.
    prefs.setInt(keys::ColourBlindPalette, 1);
    frame();
    EXPECT_EQ(bar->color, ColourCues::safeColour(ColourCues::Level::Good));
    EXPECT_TRUE(cues->timerMarks->activeSelf());
    EXPECT_FALSE(cues->timerWarning->activeSelf());
    EXPECT_TRUE(map->routeArrows);
    EXPECT_EQ(cues->fuelWord->text, "OK");

    // The game turns the bar red and the gauge yellow, as it does when they run low.
    bar->color = Color::red();
    // The game writes its plain colours over the safe ones. The cues must take them as the new
    // state and swap them again within the same frame.
    gauge->color = Color::bytes(255, 255, 0);
    frame();
    EXPECT_EQ(bar->color, ColourCues::safeColour(ColourCues::Level::Low));
    EXPECT_TRUE(cues->timerWarning->activeSelf());
    EXPECT_EQ(gauge->color, ColourCues::safeColour(ColourCues::Level::Caution));
    EXPECT_EQ(cues->fuelWord->text, "HALF");
    // No one has written a colour since, so the bar still holds the safe one. Reading that as a
    // game colour must not move it to another level.
    frame();  // shown again without drifting
    EXPECT_EQ(bar->color, ColourCues::safeColour(ColourCues::Level::Low));

    // Switching off must give back the last colours the game wrote, red and yellow, not the greens
    // that were there when the palette came on.
    prefs.setInt(keys::ColourBlindPalette, 0);
    frame();
    EXPECT_EQ(bar->color, Color::red());
    EXPECT_EQ(gauge->color, Color::bytes(255, 255, 0));
    EXPECT_FALSE(cues->timerMarks->activeSelf());
    EXPECT_FALSE(cues->timerWarning->activeSelf());
    EXPECT_FALSE(cues->fuelWordPanel->activeSelf());
    EXPECT_FALSE(map->routeArrows);
}

}  // namespace
}  // namespace cb
