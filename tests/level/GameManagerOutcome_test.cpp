/*
 * Plays levels to their end and checks what is paid, saved and shown after completion, failure, a
 * continue and the buttons that follow. Each test starts a level through GameplayFixture, calls a
 * GameManager method as the game or a button would, and then advances time with run or step,
 * because many results appear seconds later. Times add up over successive run calls. Class-wide
 * values such as TimeManager::totalTime and the saved preferences carry state between the classes,
 * so tests set them before the call under test. The last test repeats a completion in a child
 * process that is killed halfway through saving.
 */
#include "level/GameplayFixture.h"

using namespace cb;
using namespace cb::test;

namespace {

using Outcome = GameplayFixture;

// The arguments of startLevel are the level, the mode and the bus, so the checks on body,
// controller and camera use index 2 and those on the level's own objects index 1.
TEST_F(Outcome, CompletionPaysTenCoinsPerWholeSecondLeft) {
    startLevel(1, 0, 2);
    store.setInt(keys::TotalCash, 100);
    TimeManager::totalTime = 95.7f;
    GameManager::RemainingTime = 95;
    TimeManager::istimerstart = true;
    carRigidBody::checkk = true;
    gm->thirdTriggerCube[1]->setActive(true);
    gm->arrowPrintsOnEachLevel[1]->child(2).setActive(true);
    gm->LevelComplete();

    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_FALSE(carRigidBody::checkk);
    // 95.7 s counts as 95 whole seconds, and 95 times 10 is 950. The total goes from 100 to 1050,
    // so the fixed 50 is shown but not added here.
    EXPECT_EQ(gm->levelReward, 950);
    EXPECT_EQ(gm->levelRewardText->text, "950");
    EXPECT_EQ(gm->LevelFixedRewardText->text, "50");
    EXPECT_EQ(gm->RemainingTimeText->text, "95s");
    EXPECT_EQ(store.getInt(keys::TotalCash), 1050);
    EXPECT_EQ(gm->totalCashOnLevelComplete->text, "1050");
    EXPECT_FALSE(gm->thirdTriggerCube[1]->activeSelf());
    EXPECT_TRUE(body(2).isKinematic());
    EXPECT_FALSE(controller(2).playerControl);
    EXPECT_EQ(gm->moneyEarnedSound->playCount(), 1u);
    EXPECT_FALSE(gm->vehicleControls->activeSelf());
    EXPECT_FALSE(gm->completeMiniMap->activeSelf());
    EXPECT_FALSE(gm->vehicleCamera->activeSelf());
    EXPECT_TRUE(gm->levelCompleteCameras[2]->activeSelf());
    EXPECT_FALSE(gm->arrowPrintsOnEachLevel[1]->child(2).activeSelf());
    // The marker component is gone only after a frame has run, unlike the changes checked above,
    // which are made within the call.
    step();
    EXPECT_EQ(gm->thirdTriggerCube[1]->getComponent<MinimapMarker>(), nullptr);

    // The panel opens about three seconds after completion: still closed just after 2.9 s, open
    // 0.2 s later.
    run(2.9);
    EXPECT_FALSE(gm->levelCompletePanel->activeSelf());
    run(0.2);
    EXPECT_TRUE(gm->levelCompletePanel->activeSelf());
    ASSERT_TRUE(gm->CurrentXRewardButton.alive());
    EXPECT_TRUE(gm->CurrentXRewardButton->activeSelf());
    // Exactly one of the multiplier objects may be showing, whichever was picked.
    int shown = 0;
    for (auto& x : gm->RewardMuliplier) shown += x->activeSelf();
    EXPECT_EQ(shown, 1);
}

// In these cases the counter rises when the level's place within its mode, counted from 0 in tens,
// is not below the mode's counter. Level 25 is place 5 of mode 2 and a counter of 4 rises; level
// 21 is place 1 and a counter of 2 stays.
TEST_F(Outcome, CountersRiseOnlyForANewLevel) {
    struct Case {
        int mode, level, counter;
        bool rises;
        const char* line;
    };
    levelCount = 40;
    for (const Case c : {Case{0, 3, 3, true, "Day Level Completed With Increment"},
                         Case{0, 3, 5, false, "Day Level Completed Without Any Increment"},
                         Case{1, 12, 2, true, nullptr},
                         Case{1, 12, 5, false, "Autumn Level Completed Without Any Increment"},
                         Case{2, 25, 4, true, nullptr},
                         Case{2, 21, 2, false, "Snow Level Completed Without Any Increment"},
                         Case{3, 39, 9, true, nullptr},
                         Case{3, 30, 1, false, "Night Level Completed Without Any Increment"}}) {
        SCOPED_TRACE(c.level);
        // Called by hand for each case, on top of the pair the test framework runs, so that no
        // case sees what the one before it saved. SetUp and TearDown must therefore bear being
        // repeated.
        SetUp();
        store.setInt(keys::modeLevelsCompleted[c.mode], c.counter);
        store.setInt(keys::LevelsCompleted, 20);
        startLevel(c.level, c.mode, 0);
        gm->LevelComplete();
        run(4.1);
        EXPECT_EQ(store.getInt(keys::modeLevelsCompleted[c.mode]), c.counter + (c.rises ? 1 : 0));
        // The overall counter moves together with the mode's own counter, or not at all.
        EXPECT_EQ(store.getInt(keys::LevelsCompleted), 20 + (c.rises ? 1 : 0));
        if (c.line) {
            EXPECT_TRUE(logged(c.line));
        }
        // The day line belongs to mode 0, so a rise in another mode must not write it.
        if (c.mode != 0 && c.rises) {
            EXPECT_FALSE(logged("Day Level Completed With Increment"));
        }
        TearDown();
    }
}

TEST_F(Outcome, LastLevelOfAModeLoadsTheSplashWithTheNextMode) {
    struct Case {
        int level, mode, nextMode;
    };
    levelCount = 40;
    // Each mode has ten levels, so 9, 19 and 29 are the last of modes 0, 1 and 2.
    for (const Case c : {Case{9, 0, 1}, Case{19, 1, 2}, Case{29, 2, 3}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        startLevel(c.level, c.mode, 0);
        gm->LevelComplete();
        run(4.1);
        EXPECT_FALSE(gm->levelCompletePanel->activeSelf());
        EXPECT_TRUE(gm->modeCompleteScreen->activeSelf());
        EXPECT_EQ(logged("Entered in function"), c.level == 9);
        // This brings the time since completion to 5.9 s with the level still loaded; the next 0.3
        // s takes it past the scene change.
        run(1.8);
        EXPECT_EQ(world->activeSceneIndex(), 2);
        run(0.3);
        EXPECT_EQ(world->activeSceneIndex(), 0);
        EXPECT_EQ(store.getInt(keys::ModeToPlay), c.nextMode);
        EXPECT_TRUE(dontDestryOnLoad::instance->comingFromGamePlayAfterCompletingMode);
        EXPECT_EQ(logged("After Scene Loading"), c.level == 9);
        TearDown();
    }

    // Level 39 ends the last mode. With no mode to go on to, the ordinary completion panel opens
    // and the level stays loaded even after 8 s.
    SetUp();
    levelCount = 40;
    startLevel(39, 3, 0);
    gm->LevelComplete();
    run(8);
    EXPECT_EQ(world->activeSceneIndex(), 2);
    EXPECT_TRUE(gm->levelCompletePanel->activeSelf());
    EXPECT_EQ(store.getInt(keys::ModeToPlay), 3);
}

TEST_F(Outcome, ModeCompletedScreenChoosesTheModeByLevelsCompleted) {
    struct Case {
        int level, levelsCompleted, modeAfter;
    };
    levelCount = 40;
    // A count of 9, 19 or 29 moves the saved mode on to 1, 2 or 3. The count of 12 matches none of
    // them, so the mode stays 0, although the screen still shows and the scene still changes.
    for (const Case c : {Case{9, 9, 1}, Case{19, 19, 2}, Case{29, 29, 3}, Case{39, 40, 3},
                         Case{9, 12, 0}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        store.setInt(keys::LevelsCompleted, c.levelsCompleted);
        startLevel(c.level, c.level / 10, 0);
        // Written after startLevel so the saved mode starts from a known value; for the first
        // three cases a changed value then proves that the call chose it.
        store.setInt(keys::ModeToPlay, c.level == 39 ? 3 : 0);
        gm->levelCompletePanel->setActive(true);
        gm->hideNextLevelButton();
        EXPECT_FALSE(gm->levelCompletePanel->activeSelf());
        EXPECT_TRUE(gm->modeCompleteScreen->activeSelf());
        run(2.1);
        EXPECT_EQ(world->activeSceneIndex(), 0);
        EXPECT_EQ(store.getInt(keys::ModeToPlay), c.modeAfter);
        EXPECT_TRUE(dontDestryOnLoad::instance->comingFromGamePlayAfterCompletingMode);
        TearDown();
    }
    SetUp();
    // Level 3 is not the last of its mode, so the call must not bring up the mode screen.
    startLevel(3);
    gm->hideNextLevelButton();
    EXPECT_FALSE(gm->modeCompleteScreen->activeSelf());
}

TEST_F(Outcome, RewardArithmetic) {
    startLevel();
    store.setInt(keys::TotalCash, 1000);
    gm->levelReward = 950;
    // Three times 950 is 2850 and three times the fixed 50 is 150; together they add 3000 to the
    // 1000 already saved.
    gm->TrippleXRewardOnVedio();
    EXPECT_EQ(gm->levelRewardText->text, "2850");
    EXPECT_EQ(gm->LevelFixedRewardText->text, "150");
    EXPECT_EQ(store.getInt(keys::TotalCash), 4000);
    EXPECT_EQ(gm->totalCashOnLevelComplete->text, "4000");

    SetUp();
    startLevel();
    store.setInt(keys::TotalCash, 1000);
    gm->levelReward = 950;
    // The panel shows the doubled 1900, but the saved total gains just 950, from 1000 to 1950, and
    // levelReward keeps its value.
    gm->doubleCoinsOnRewardedAd();
    EXPECT_EQ(gm->newLevelRewardText->text, "1900");
    EXPECT_EQ(gm->levelReward, 950);
    EXPECT_EQ(store.getInt(keys::TotalCash), 1950);
    EXPECT_EQ(gm->totalCashTextOnDoubleRewardPanel->text, "1950");
    EXPECT_FALSE(gm->innerPanelOnLevelComplete->activeSelf());
    EXPECT_TRUE(gm->doubleRewardPanel->activeSelf());
    EXPECT_EQ(loggedCount("double panel turned on"), 2);

    // 95 s left, factor 2: 950 at completion, then 1900 + 100.
    SetUp();
    startLevel();
    store.setInt(keys::TotalCash, 0);
    TimeManager::totalTime = 95.2f;
    gm->LevelComplete();
    // The multiplier button is picked when the panel opens at about 3 s, and DisableXRewardButton
    // below needs that pick.
    run(3.1);
    gm->DoubleXRewardOnVedio();
    gm->DisableXRewardButton();
    EXPECT_EQ(store.getInt(keys::TotalCash), 2950);
    EXPECT_FALSE(gm->CurrentXRewardButton->getComponent<Button>()->interactable);
}

TEST_F(Outcome, FailureSequenceAndItsGuard) {
    startLevel(0, 0, 1);
    // Failing pays nothing: the panel simply shows the saved 321.
    store.setInt(keys::TotalCash, 321);
    TimeManager::istimerstart = true;
    gm->GameOver();
    EXPECT_FALSE(TimeManager::istimerstart);
    EXPECT_TRUE(body(1).isKinematic());
    EXPECT_FALSE(controller(1).playerControl);
    EXPECT_EQ(gm->totalCashOnLevelFailedPanel->text, "321");
    EXPECT_TRUE(gm->levelCompleteCameras[1]->activeSelf());
    // The sequence runs in three steps: the failure panel by about 3 s, the mode selection screen
    // over it by about 4 s, and that screen gone again by about 5 s, when isLevelFailed is set.
    run(3.05);
    EXPECT_TRUE(gm->levelFailedPanel->activeSelf());
    run(1.1);
    EXPECT_TRUE(gm->modeSelectionScreen->activeSelf());
    EXPECT_FALSE(gm->isLevelFailed);
    run(1.0);
    EXPECT_FALSE(gm->modeSelectionScreen->activeSelf());
    EXPECT_TRUE(gm->isLevelFailed);

    // Failed already: a further GameOver does nothing.
    gm->levelFailedPanel->setActive(false);
    gm->GameOver();
    run(5.2);
    EXPECT_FALSE(gm->levelFailedPanel->activeSelf());

    // With the completion panel up only the log line is written.
    gm->isLevelFailed = false;
    gm->levelCompletePanel->setActive(true);
    gm->GameOver();
    run(5.2);
    EXPECT_TRUE(logged("Level Completed"));
    EXPECT_FALSE(gm->levelFailedPanel->activeSelf());
}

TEST_F(Outcome, ContinueGivesSixtySecondsAndTheBusBack) {
    startLevel(0, 0, 2);
    gm->GameOver();
    // Lets the whole failure sequence finish, so that isLevelFailed is set before the continue has
    // to clear it.
    run(5.2);
    gm->showExtraLifePanelFunction();
    run(1.05);
    EXPECT_TRUE(gm->levelFailed60SecondPanel->activeSelf());
    // Reverses what GameOver did to the bus: its body moves freely again, the player has control,
    // and the driving view replaces the camera for the end of the level.
    gm->lifeAfterLevelFailed();
    EXPECT_TRUE(TimeManager::istimerstart);
    EXPECT_EQ(TimeManager::totalTime, 60.0f);
    EXPECT_EQ(timer->timer->color, (Color{1, 0.8f, 0, 1}));
    EXPECT_FALSE(body(2).isKinematic());
    EXPECT_TRUE(controller(2).playerControl);
    EXPECT_TRUE(gm->vehicleControls->activeSelf());
    EXPECT_TRUE(gm->completeMiniMap->activeSelf());
    EXPECT_TRUE(gm->vehicleCamera->activeSelf());
    EXPECT_FALSE(gm->levelCompleteCameras[2]->activeSelf());
    EXPECT_FALSE(gm->levelFailed60SecondPanel->activeSelf());
    EXPECT_TRUE(gm->levelFailedPanel->activeSelf());
    EXPECT_FALSE(gm->isLevelFailed);
}

// A continue gives sixty running seconds whatever the time bar had left: an empty or short
// bar is refilled as far as those seconds need, a longer one is left as it is.
TEST_F(Outcome, AContinueRunsSixtySecondsWhateverTheBarHadLeft) {
    struct Case {
        float barBefore, barAfter;
    };
    // This comes to 0.276, so bars at 0 and 0.1 are raised to it and one at 0.5 is kept.
    const float need = 60 * 0.0046f;  // what the bar drains in sixty seconds
    for (const Case c : {Case{0, need}, Case{0.1f, need}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE(c.barBefore);
        SetUp();
        startLevel();
        gm->GameOver();
        run(5.2);
        timer->TimeSlider->setFillAmount(c.barBefore);
        gm->lifeAfterLevelFailed();
        EXPECT_NEAR(timer->TimeSlider->fillAmount(), c.barAfter, 1e-6);
        // Halfway through, the clock must still be running even where the bar began empty. The
        // second run goes half a second past the minute so that the text has reached zero.
        run(30.0);
        EXPECT_EQ(timer->timer->text, "00:30");
        EXPECT_TRUE(TimeManager::istimerstart);
        run(30.5);
        EXPECT_EQ(timer->timer->text, "00:00");
        EXPECT_EQ(GameManager::RemainingTime, 0);
        TearDown();
    }
}

TEST_F(Outcome, DecliningTheExtraLifeShowsTheFailurePanel) {
    startLevel();
    gm->levelFailed60SecondPanel->setActive(true);
    // The panels change in the next frame, not in the call, so the extra life panel is still up
    // until step. The mode selection screen then shows for about a tenth of a second.
    gm->noButtonAtExtraLifeFunction();
    EXPECT_TRUE(gm->levelFailed60SecondPanel->activeSelf());
    step();
    EXPECT_TRUE(gm->modeSelectionScreen->activeSelf());
    EXPECT_FALSE(gm->levelFailed60SecondPanel->activeSelf());
    EXPECT_TRUE(gm->levelFailedPanel->activeSelf());
    run(0.12);
    EXPECT_FALSE(gm->modeSelectionScreen->activeSelf());
}

TEST_F(Outcome, EndPanelButtons) {
    startLevel(2);
    dontDestryOnLoad& flags = *dontDestryOnLoad::instance;
    gm->onNextLevelButtonClick();
    EXPECT_EQ(store.getInt(keys::LevelToPlay), 3);
    EXPECT_TRUE(GameManager::nextbtn);
    EXPECT_TRUE(logged("NExt button is clicked now"));

    struct Case {
        int screen;
        bool before, after;
    };
    // Screen 0 clears the flag, screen 1 sets it, and screen 2 leaves it as it was, which takes
    // two cases to show.
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, true, true},
                         Case{2, false, false}}) {
        flags.comingFromGamePlay = c.before;
        gm->sendMessageToMainScreen(c.screen);
        EXPECT_EQ(store.getInt(keys::ScreenToOpenOnMainScreen), c.screen);
        EXPECT_EQ(flags.comingFromGamePlay, c.after) << c.screen;
    }
    EXPECT_EQ(world->activeSceneIndex(), 2);
    gm->linkOpener("https://example.org/page");
    EXPECT_EQ(world->app().openedUrls.back(), "https://example.org/page");

    gm->onSelectModeButtonClick();
    // The scene changes when the frame runs, so the index is read after a step.
    step();
    EXPECT_EQ(world->activeSceneIndex(), 1);
    EXPECT_TRUE(flags.comingFromGamePlay == false);
}

TEST_F(Outcome, RatingPanelByLevelAndAnswer) {
    struct Case {
        int level, rated;
        bool shown;
    };
    levelCount = 40;
    // Level 4 asks only a player whose saved answer is 0, while level 9 asks again after an answer
    // of 1 and stops at 2. Level 5 does not ask.
    for (const Case c : {Case{0, 0, true}, Case{4, 0, true}, Case{4, 1, false}, Case{9, 1, true},
                         Case{39, 0, true}, Case{9, 2, false}, Case{5, 0, false}}) {
        SCOPED_TRACE(c.level);
        SetUp();
        store.setInt(keys::RateUsButtonClicked, c.rated);
        startLevel(c.level, c.level / 10, 0);
        // A slowed clock shows that the call restores normal speed, including in the cases where
        // no panel opens.
        world->time().timeScale = 0.5f;
        gm->showRatingPanel();
        EXPECT_EQ(world->time().timeScale, 1.0f);
        EXPECT_EQ(gm->rateUsPanel->activeSelf(), c.shown);
        TearDown();
    }
    SetUp();
    startLevel();
    gm->rateUsPanel->setActive(true);
    // Answering yes saves 1, the value that keeps the panel away at level 4 in the cases above.
    gm->onRateUsYesButtonClick();
    EXPECT_EQ(store.getInt(keys::RateUsButtonClicked), 1);
    EXPECT_EQ(world->app().openedUrls.back(), "https://store.example/citybus");
    EXPECT_FALSE(gm->rateUsPanel->activeSelf());

    gm->rateUsPanel->setActive(true);
    gm->rateUsAnimation(3);
    EXPECT_TRUE(gm->stars[3]->getComponent<PunchTween>()->playing());
    // Resetting turns the stars white and also moves the animation: star 3 stops and star 0 is the
    // one left playing.
    gm->resetAllStarsColor();
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(gm->stars[s]->getComponent<Image>()->color, Color::white());
        EXPECT_EQ(gm->stars[s]->getComponent<PunchTween>()->playing(), s == 0) << s;
    }
}

}  // namespace

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/SqlitePreferenceStore.h"

namespace {

// Passes everything on to the real store, and kills the process the moment a chosen key is
// about to be written: a power cut in the middle of a step.
class KillBeforeWriting : public PreferenceStore {
public:
    // Keeps a reference to the store and a view of the key's text, so both must outlive this
    // object.
    KillBeforeWriting(PreferenceStore& inner, std::string_view key) : inner_(inner), key_(key) {}
    std::int32_t getInt(std::string_view k) const override { return inner_.getInt(k); }
    float getFloat(std::string_view k) const override { return inner_.getFloat(k); }
    std::string getString(std::string_view k) const override { return inner_.getString(k); }
    void setInt(std::string_view k, std::int32_t v) override {
        // _exit ends the process without running destructors or exit handlers, so the real store
        // gets no chance to close or commit in an orderly way. Code 7 tells the parent that the
        // kill happened here. The watch covers setInt alone, which is how the counters are
        // written.
        if (k == key_) _exit(7);
        inner_.setInt(k, v);
    }
    void setFloat(std::string_view k, float v) override { inner_.setFloat(k, v); }
    void setString(std::string_view k, std::string_view v) override { inner_.setString(k, v); }
    void wipe() override { inner_.wipe(); }
    Type typeOf(std::string_view k) const override { return inner_.typeOf(k); }
    // Batches must reach the real store, or the writes inside one would be saved separately and
    // the kill would no longer test their grouping.
    void beginBatch() override { inner_.beginBatch(); }
    void commitBatch() override { inner_.commitBatch(); }

private:
    PreferenceStore& inner_;
    std::string_view key_;
};

// The coins are paid at once and the counters a few seconds later, as always; a kill between
// the two counter writes leaves both counters or neither, never one without the other.
TEST_F(Outcome, AKillInTheCounterStepLeavesBothCountersOrNeither) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps runs at the same time apart, and the removal clears
    // leftovers from an earlier run with the same id.
    const fs::path file = fs::temp_directory_path() / ("cb-counters-" + std::to_string(::getpid())) / "prefs.db";
    fs::remove_all(file.parent_path());
    {
        // The block closes this store before the fork, because an open SQLite connection must not
        // be carried into a child process.
        SqlitePreferenceStore s(file, {});
        s.setInt(keys::TotalCash, 1000);
        s.setInt(keys::DayLevelsCompleted, 3);
        s.setInt(keys::LevelsCompleted, 3);
        // Level 3 with a day counter of 3 is a case in which both counters would rise, so the
        // completion is sure to reach the watched write.
        s.setInt(keys::LevelToPlay, 3);
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SqlitePreferenceStore real(file, {});
        KillBeforeWriting store(real, keys::DayLevelsCompleted);
        // The scene is loaded after the stores are swapped, so the level starts from the saved
        // values in the file. The world keeps using this local store, which is fine because the
        // child leaves through _exit and never returns from the block.
        world->setPrefs(store);
        world->loadSceneNow(2);
        step();
        // 100 s left pays 1000 coins, which takes the saved 1000 to the 2000 checked in the
        // parent.
        TimeManager::totalTime = 100;
        gm->LevelComplete();
        run(4.5);
        _exit(3);  // the counter step never came
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Rules out a child ended by a signal; after that, 7 means killed at the counter and 3 means
    // the counter was never written.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 7) << "not killed at the counter step";
    SqlitePreferenceStore after(file, {});
    EXPECT_EQ(after.getInt(keys::TotalCash), 2000);  // paid three seconds before the counters
    // The day counter is still 3, since the child died before writing it, so equality means that
    // the overall counter must have stayed at 3 as well.
    EXPECT_EQ(after.getInt(keys::LevelsCompleted), after.getInt(keys::DayLevelsCompleted))
        << "a counter without the other";
    fs::remove_all(file.parent_path());
}

}  // namespace
