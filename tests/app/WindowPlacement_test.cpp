/*
 * Checks how the window's size and place are chosen: fitted to the usable area on a fresh start,
 * taken from the preferences while the kept rectangle still suits a screen, or set by a size asked
 * for. Most tests hand in plain rectangles and need no display. The last one opens a hidden SDL
 * window, stores its placement and feeds that back into the choice, which ties saving and
 * restoring together.
 */
#include "app/WindowPlacement.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "common/PrefKeys.h"
#include "platform/core/MemoryPreferenceStore.h"

namespace cb {
namespace {

using Rect = WindowPlacement::Rect;
namespace keys = cb::keys;

TEST(WindowPlacement, AFreshWindowFitsTheScreenItOpensOnInLandscape) {
    struct Case {
        Rect usable;
        glm::ivec2 size;
    };
    // The scaled sizes follow from one factor for both sides, with fractions dropped. For
    // 1366x741, 90 % of the height is 666.9, and 666.9 / 720 = 0.926 of 1280x720 gives 1185x666.
    // For 1024x576 the same sum gives 921x518, which is under the minimum, so 960x540 is used.
    const Case cases[] = {
        {{0, 0, 1920, 1050}, {1280, 720}},  // room enough: the preferred size
        {{0, 27, 1366, 741}, {1185, 666}},  // a 768-line laptop with a panel: 90 % of the height
        {{0, 0, 1280, 690}, {1104, 621}},   // a 720-line screen: the window and its title bar fit
        {{0, 0, 1080, 1890}, {972, 546}},   // portrait screen: still landscape, 90 % of the width
        {{0, 0, 1024, 576}, {960, 540}},    // small: the readable minimum, still on the screen
        {{0, 0, 800, 480}, {800, 480}},     // smaller than the minimum: the whole usable area
    };
    for (const Case& c : cases) {
        const glm::ivec2 got = WindowPlacement::fitting(c.usable);
        EXPECT_EQ(got, c.size) << c.usable.w << "x" << c.usable.h << " gave " << got.x << "x" << got.y;
        EXPECT_LE(got.x, c.usable.w);
        EXPECT_LE(got.y, c.usable.h);
        EXPECT_GE(got.x, got.y);
    }
}

TEST(WindowPlacement, TheKeptWindowComesBackWhileItStillFitsAScreen) {
    // The second screen lies to the right of the first and covers x from 1920 to 3199, so a kept x
    // of 2000 is on it.
    const std::vector<Rect> screens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        Rect kept;
        bool maximized;
        bool restored;
    };
    // The window a little off the edge ends at x 2700 and y 1100: it spans both screens and hangs
    // 50 below the first, yet it is kept.
    const Case cases[] = {
        {"on the first screen", {100, 50, 1000, 600}, false, true},
        {"on the second screen", {2000, 100, 1100, 700}, true, true},
        {"reaching a little off the edge", {1700, 500, 1000, 600}, false, true},
        {"off every screen", {5000, 100, 1000, 600}, false, false},
        {"title bar above the screen", {100, -400, 1000, 600}, false, false},
        {"larger than any screen", {0, 0, 2560, 1440}, false, false},
        {"below the readable minimum", {10, 10, 320, 200}, false, false},
    };
    for (const Case& c : cases) {
        // A new store for each case, so no value is left over from the one before.
        MemoryPreferenceStore prefs;
        prefs.setInt(keys::WindowX, c.kept.x);
        prefs.setInt(keys::WindowY, c.kept.y);
        prefs.setInt(keys::WindowWidth, c.kept.w);
        prefs.setInt(keys::WindowHeight, c.kept.h);
        prefs.setInt(keys::WindowMaximized, c.maximized ? 1 : 0);
        const auto choice = WindowPlacement::choose(prefs, screens, std::nullopt);
        if (c.restored) {
            EXPECT_FALSE(choice.centred) << c.what;
            EXPECT_EQ(choice.rect, c.kept) << c.what;
            EXPECT_EQ(choice.maximized, c.maximized) << c.what;
        } else {
            EXPECT_TRUE(choice.centred) << c.what;
            // A refused rectangle loses its size as well as its place: the result is the fresh
            // size for the first screen in the list.
            EXPECT_EQ(glm::ivec2(choice.rect.w, choice.rect.h), WindowPlacement::fitting(screens[0])) << c.what;
        }
    }
    MemoryPreferenceStore fresh;
    EXPECT_TRUE(WindowPlacement::choose(fresh, screens, std::nullopt).centred);
}

TEST(WindowPlacement, ASizeAskedForWinsButNotBelowTheMinimum) {
    MemoryPreferenceStore prefs;
    // This kept size would fit the screen, so the results below show that the size asked for goes
    // first.
    prefs.setInt(keys::WindowWidth, 1000);
    prefs.setInt(keys::WindowHeight, 600);
    const std::vector<Rect> screens = {{0, 0, 1920, 1050}};
    auto big = WindowPlacement::choose(prefs, screens, glm::ivec2(1600, 900));
    EXPECT_EQ(glm::ivec2(big.rect.w, big.rect.h), glm::ivec2(1600, 900));
    EXPECT_TRUE(big.centred);
    auto tiny = WindowPlacement::choose(prefs, screens, glm::ivec2(320, 200));
    EXPECT_EQ(glm::ivec2(tiny.rect.w, tiny.rect.h), WindowPlacement::kMinimum);
}

// A real (dummy-driver) window: what is kept when it closes is what the next start opens.
TEST(WindowPlacement, RememberKeepsSizeAndPlaceForTheNextStart) {
    // SDL picks its video driver when the subsystem starts, so the hint has to come before the
    // init call.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 40, 30, 1100, 620, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    ASSERT_NE(w, nullptr) << SDL_GetError();
    MemoryPreferenceStore prefs;
    // The placement is read from the live window, so this must come before the window is
    // destroyed.
    WindowPlacement::remember(prefs, w);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    EXPECT_EQ(prefs.getInt(keys::WindowWidth), 1100);
    EXPECT_EQ(prefs.getInt(keys::WindowHeight), 620);
    EXPECT_EQ(prefs.getInt(keys::WindowMaximized), 0);
    const auto next = WindowPlacement::choose(prefs, {{0, 0, 1920, 1050}}, std::nullopt);
    EXPECT_FALSE(next.centred);
    // The place is compared with the stored values rather than 40 and 30, so the test does not
    // depend on where the driver put the window.
    EXPECT_EQ(next.rect, (Rect{prefs.getInt(keys::WindowX), prefs.getInt(keys::WindowY), 1100, 620}));
}

}  // namespace
}  // namespace cb
