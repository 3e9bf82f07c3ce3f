/*
 * Checks the level selection screen by writing counters or a mode to the preference store, letting
 * the fixture build and activate the screen, and then reading buttons, covers, texts, log lines
 * and the store again. The store has to be filled before levelSelection() is called, because that
 * call already activates the screen. openCount() turns the button and cover lists into one number
 * per mode.
 */
#include "ScreenFixture.h"

using namespace cb;
using namespace cb::test;

namespace {
using LevelScreen = ScreenFixture;

// Positions open in each mode, as a player sees them: button usable and cover gone.
std::vector<int> openCount(LevelManager& lm) {
    // Both tables run day, autumn, snow, night, so m is the same mode in each and matches the
    // order in which the counters are written below.
    const List<Ref<Button>>* levels[] = {&lm.dayLevels, &lm.autumnLevels, &lm.snowLevels,
                                         &lm.nightLevels};
    const List<Ref<Button>>* covers[] = {&lm.dayLevelsPanelShower, &lm.autumnLevelsPanelShower,
                                         &lm.snowLevelsPanelShower, &lm.nightLevelsPanelShower};
    std::vector<int> out;
    for (int m = 0; m < 4; ++m) {
        int open = 0;
        for (int j = 0; j < 10; ++j) {
            const bool usable = (*levels[m])[j]->interactable;
            EXPECT_EQ(usable, !(*covers[m])[j]->gameObject().activeSelf())
                << "mode " << m << " level " << j;
            if (usable) ++open;
        }
        out.push_back(open);
    }
    return out;
}
}  // namespace

TEST_F(LevelScreen, CountersOpenTheirModesLevels) {
    struct Case {
        int day, autumn, snow, night;
        std::vector<int> open;
    };
    // A counter n opens n + 1 levels, capped at the ten a mode has: 3 gives 4, 9 and 10 both give
    // 10, and 0 still leaves one level open.
    const Case cases[] = {
        {0, 0, 0, 0, {1, 1, 1, 1}},
        {3, 0, 9, 10, {4, 1, 10, 10}},
        {10, 5, 0, 2, {10, 6, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.day << "/" << c.autumn << "/" << c.snow << "/" << c.night);
        const int counters[] = {c.day, c.autumn, c.snow, c.night};
        for (int m = 0; m < 4; ++m) prefs.setInt(keys::modeLevelsCompleted[m], counters[m]);
        world.log().mark();
        LevelManager& lm = levelSelection();
        EXPECT_EQ(openCount(lm), c.open);
        EXPECT_EQ(logged("DayLevel are" + std::to_string(c.day)), 1);
        world.destroy(lm.gameObject());
        frames(1);
        // logged() scans the whole capture, so emptying it keeps the next case's count to its own
        // lines.
        world.log().clearCapture();
    }
}

TEST_F(LevelScreen, ShowsOnlyTheStoredModesPanelAndTitle) {
    prefs.setInt(keys::ModeToPlay, 0);
    LevelManager& lm = levelSelection();
    EXPECT_EQ(lm.ModeTextToShow->text, "DAY MODE");
    EXPECT_TRUE(shown(lm.levelsBasedOnModes[0]));
    EXPECT_EQ(logged("DayLevel are0"), 1);

    lm.gameObject().setActive(false);
    for (auto& panel : lm.levelsBasedOnModes) EXPECT_FALSE(panel->activeSelf());
    prefs.setInt(keys::ModeToPlay, 2);
    // Moved off 1 first, so that reading 1 below shows the activation itself reset it.
    world.time().timeScale = 0.5f;
    lm.gameObject().setActive(true);
    EXPECT_EQ(lm.ModeTextToShow->text, "SNOW MODE");
    std::vector<bool> panels;
    for (auto& panel : lm.levelsBasedOnModes) panels.push_back(panel->activeSelf());
    EXPECT_EQ(panels, (std::vector<bool>{false, false, true, false}));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(LevelScreen, PickingALevelStoresItsGlobalNumber) {
    prefs.setInt(keys::ModeToPlay, 1);
    // With 4 completed, positions 0 to 4 are open and 5 is the first closed one. Pressing position
    // 3 of mode 1 passes 10 * 1 + 3 = 13.
    prefs.setInt(keys::AutumnLevelsCompleted, 4);
    LevelManager& lm = levelSelection();
    lm.autumnLevels[3]->click();
    EXPECT_EQ(prefs.getInt(keys::LevelToPlay), 13);
    EXPECT_EQ(world.log().captured().back(), "Preference Set To 13");
    lm.autumnLevels[5]->click();  // still closed: the button ignores the press
    EXPECT_EQ(prefs.getInt(keys::LevelToPlay), 13);
    lm.autumnLevels[0]->click();
    EXPECT_EQ(prefs.getInt(keys::LevelToPlay), 10);
}

TEST_F(LevelScreen, AdsLoadingCoverShowsForTwoSeconds) {
    LevelManager& lm = levelSelection();
    call(lm, "viewAD");
    EXPECT_FALSE(shown(lm.adsLoadingScreen));  // not before the first short wait
    frames(1);
    EXPECT_TRUE(shown(lm.adsLoadingScreen));
    // One frame plus 114 makes about 1.92 seconds, still inside the two; the 12 frames that follow
    // reach about 2.12.
    seconds(1.9);
    EXPECT_TRUE(shown(lm.adsLoadingScreen));
    seconds(0.2);
    EXPECT_FALSE(shown(lm.adsLoadingScreen));
}

TEST_F(LevelScreen, LeavingTheSceneWhileShownIsClean) {
    world.registerScene(1, "Menu", [this](World&, Scene&) {
        levelSelection();
        modeSelection();
    });
    world.registerScene(2, "Gameplay", [](World& w, Scene&) { w.createObject("Road"); });
    world.loadSceneNow(1);
    frames(1);
    // Without this, the null check after the scene change would also pass if the handler had never
    // been there.
    ASSERT_NE(world.findComponent<LevelManager>(), nullptr);
    world.loadScene(2);
    frames(2);
    EXPECT_EQ(world.findComponent<LevelManager>(true), nullptr);
    EXPECT_EQ(world.activeSceneIndex(), 2);
}
