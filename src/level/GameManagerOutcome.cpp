// The end of a level: completion and its rewards, failure and the continue, the mode end,
// and the buttons of the end panels.
#include <array>
#include <string>
#include <string_view>

#include "common/Coins.h"
#include "common/PrefKeys.h"
#include "common/Required.h"
#include "level/GameManager.h"
#include "level/TimeManager.h"
#include "platform/core/World.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/tween/PunchTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "shell/dontDestryOnLoad.h"

namespace cb {

namespace {

// One row per game mode, telling levelComplete where the mode's progress is stored and where its
// levels begin.
struct ModeCounter {
    std::string_view key;
    // First level number of the mode, taken off levelNumber() to count from zero inside it: level
    // 23 in the Snow row is 23 - 20 = 3.
    int offset;
    const char* noIncrementLog;
};

// Indexed by modeNumber(), so the order of the rows is the mode numbering and must be kept.
constexpr std::array<ModeCounter, 4> kModeCounters{{
    {keys::DayLevelsCompleted, 0, "Day Level Completed Without Any Increment"},
    {keys::AutumnLevelsCompleted, 10, "Autumn Level Completed Without Any Increment"},
    {keys::SnowLevelsCompleted, 20, "Snow Level Completed Without Any Increment"},
    {keys::NightLevelsCompleted, 30, "Night Level Completed Without Any Increment"},
}};

}  // namespace

void GameManager::LevelComplete() { startSequence(levelComplete()); }

void GameManager::GameOver() {
    // A failure reported while the completion panel is up is only logged, so the failed sequence
    // does not start over a won level.
    if (levelCompletePanel->activeSelf()) {
        log("Level Completed");
        return;
    }
    startSequence(levelFailed());
}

void GameManager::showExtraLifePanelFunction() { startSequence(showExtraLifePanel()); }

void GameManager::noButtonAtExtraLifeFunction() { startSequence(noButtonAtExtraLifePanel()); }

void GameManager::noButtonOnExtraLife() { levelFailed60SecondPanel->setActive(false); }

// The time reward is banked before the first wait, the progress counters after the second. The
// last levels of the first three modes then go on to the mode screen and scene 0.
Sequence GameManager::levelComplete() {
    stopFuelBurn();
    setTimerRunning(false);
    // Ten coins for each whole second left: the cast drops the fraction, so 125.7 seconds pay
    // 1250. After a continue the clock starts from 60, which limits this reward to 600.
    levelReward = 10 * static_cast<std::int32_t>(TimeManager::totalTime);
    levelRewardText->text = std::to_string(levelReward);
    LevelFixedRewardText->text = std::to_string(LevelFixedReward);
    RemainingTimeText->text = std::to_string(RemainingTime) + "s";
    totalCashOnLevelComplete->text = std::to_string(coins::add(prefs(), levelReward));
    {
        // The finish cube, switched on by secondTrigger when the passengers were set down.
        GameObject& finish = *thirdTriggerCube[levelNumber()];
        MinimapMarker& marker = required<MinimapMarker>(finish, "minimap marker");
        marker.shown = false;
        marker.remove();
        finish.setActive(false);
    }
    freezeBus();
    takeControl();
    stopCarSound();
    moneyEarnedSound->play();
    showEndView();
    // Child 2 is the arrow set that secondTrigger switched on for the last stretch.
    arrowPrintsOnEachLevel[levelNumber()]->child(2).setActive(false);
    co_await wait(3.0);

    levelCompletePanel->setActive(true);
    // One multiplier button is offered per completion, and it is remembered so that
    // DisableXRewardButton can find it.
    CurrentXRewardButton = RewardMuliplier[random().range(0, RewardMuliplier.length())];
    CurrentXRewardButton->setActive(true);
    co_await wait(1.0);

    {
        // at() throws for a mode number outside 0 to 3 instead of reading past the table.
        const ModeCounter& row = kModeCounters.at(static_cast<std::size_t>(modeNumber()));
        const int counter = prefs().getInt(row.key);
        // A level counts when its place in the mode is not below the number already completed.
        // With a counter of 2, Autumn level 12 gives 12 - 10 = 2 and raises it to 3; replaying
        // level 11 gives 1 and changes nothing.
        if (levelNumber() - row.offset >= counter) {
            // Both counters or neither: one without the other over-counts on a replay.
            PreferenceStore::Batch together(prefs());
            prefs().setInt(keys::LevelsCompleted, prefs().getInt(keys::LevelsCompleted) + 1);
            prefs().setInt(row.key, counter + 1);
            if (modeNumber() == 0) log("Day Level Completed With Increment");
        } else {
            log(row.noIncrementLog);
        }
    }

    const int level = levelNumber();
    // Only levels with a further mode to unlock go on. Level 39 stops here too; its mode end is
    // reached through hideNextLevelButton.
    if (level != 9 && level != 19 && level != 29) co_return;
    const bool talk = level == 9;
    time().timeScale = 1;
    if (talk) log("Entered in function");
    levelCompletePanel->setActive(false);
    modeCompleteScreen->setActive(true);
    co_await wait(2.0);

    if (talk) log("After waiting for 2 seconds");
    modeCompleteScreen->setActive(false);
    // The flag and the next mode are set before the load, so they are in place when scene 0
    // starts.
    dontDestryOnLoad::instance->comingFromGamePlayAfterCompletingMode = true;
    prefs().setInt(keys::ModeToPlay, level == 9 ? 1 : level == 19 ? 2 : 3);
    if (talk) log("Before Scene Loading Line");
    world().loadScene(0);
    if (talk) log("After Scene Loading");
}

Sequence GameManager::levelFailed() {
    // Does nothing once an earlier run has reached its end and set the flag.
    if (isLevelFailed) co_return;
    stopFuelBurn();
    setTimerRunning(false);
    freezeBus();
    takeControl();
    stopCarSound();
    // The total is read, not added to: a failed level pays nothing.
    totalCashOnLevelFailedPanel->text = std::to_string(prefs().getInt(keys::TotalCash));
    showEndView();
    co_await wait(3.0);

    levelFailedPanel->setActive(true);
    co_await wait(1.1);

    modeSelectionScreen->setActive(true);
    co_await wait(1.0);

    modeSelectionScreen->setActive(false);
    isLevelFailed = true;
}

// Halts the run much as levelFailed does but leaves isLevelFailed alone. From here
// lifeAfterLevelFailed resumes the level, or noButtonAtExtraLifePanel turns the offer into the
// failed panel.
Sequence GameManager::showExtraLifePanel() {
    setTimerRunning(false);
    freezeBus();
    takeControl();
    stopCarSound();
    showEndView();
    co_await wait(1.0);

    levelFailed60SecondPanel->setActive(true);
}

// Undoes the halt and puts sixty seconds on the clock. It needs a live TimeManager, which awake
// stores in instance.
void GameManager::lifeAfterLevelFailed() {
    setTimerRunning(true);
    TimeManager::totalTime = 60.0f;
    TimeManager& clock = *TimeManager::instance;
    clock.timer->color = colorAfterGivenLife;
    // The timer stops when its bar empties: a bar too short for the sixty seconds would
    // freeze the clock, so it is filled as far as they need.
    const float need = 60.0f * TimeManager::barDrainPerSecond;
    // The need is 60 * 0.0046 = 0.276: a bar at 0.1 is raised to that, one at 0.5 is left as it
    // is.
    if (clock.TimeSlider->fillAmount() < need) clock.TimeSlider->setFillAmount(need);

    releaseBus();
    giveControl();
    playCarSounds();

    vehicleControls->setActive(true);
    completeMiniMap->setActive(true);
    vehicleCamera->setActive(true);
    levelCompleteCameras[busNumber()]->setActive(false);
    levelFailed60SecondPanel->setActive(false);

    // Cleared so that the continued level can fail again; levelFailed returns at once while it is
    // set.
    isLevelFailed = false;
}

// The mode screen goes up before the panels are swapped and comes down 0.1 seconds later, so the
// swap happens while it is shown.
Sequence GameManager::noButtonAtExtraLifePanel() {
    co_await nextFrame();
    modeSelectionScreen->setActive(true);
    levelFailed60SecondPanel->setActive(false);
    levelFailedPanel->setActive(true);
    co_await wait(0.1);

    modeSelectionScreen->setActive(false);
}

void GameManager::doubleCoinsOnRewardedAd() {
    log("Waited for 1.1 second");
    innerPanelOnLevelComplete->setActive(false);
    log("inner panel turned off");
    doubleRewardPanel->setActive(true);
    log("double panel turned on");

    newLevelRewardText->text = std::to_string(coins::saturatingMul(levelReward, 2));
    log("double panel turned on");

    // levelComplete has already paid the reward once, so one more is added while the text shows
    // the double: for 1250 it reads 2500 and adds 1250.
    totalCashTextOnDoubleRewardPanel->text = std::to_string(coins::add(prefs(), levelReward));
}

// Both reward fields are overwritten, so calls compound: with k = 2 a reward of 1250 becomes 2500,
// and 5000 on a second call.
void GameManager::multiplyRewards(int k) {
    levelReward = coins::saturatingMul(levelReward, k);
    levelRewardText->text = std::to_string(levelReward);
    LevelFixedReward = coins::saturatingMul(LevelFixedReward, k);
    LevelFixedRewardText->text = std::to_string(LevelFixedReward);
    // The first operand is widened so that the sum is formed in 64 bits; two large int rewards
    // could overflow otherwise.
    totalCashOnLevelComplete->text =
        std::to_string(coins::add(prefs(), std::int64_t{levelReward} + LevelFixedReward));
}

void GameManager::DoubleXRewardOnVedio() { multiplyRewards(2); }
void GameManager::TrippleXRewardOnVedio() { multiplyRewards(3); }
void GameManager::FourXRewardOnVedio() { multiplyRewards(4); }

// Needs levelComplete to have picked CurrentXRewardButton first.
void GameManager::DisableXRewardButton() {
    required<Button>(*CurrentXRewardButton, "button").interactable = false;
}

void GameManager::hideNextLevelButton() {
    const int level = levelNumber();
    if (level == 9 || level == 19 || level == 29 || level == 39) startSequence(modeCompletedScreen());
}

Sequence GameManager::modeCompletedScreen() {
    levelCompletePanel->setActive(false);
    modeCompleteScreen->setActive(true);
    co_await wait(2.0);

    modeCompleteScreen->setActive(false);
    dontDestryOnLoad::instance->comingFromGamePlayAfterCompletingMode = true;
    switch (prefs().getInt(keys::LevelsCompleted)) {
        case 29: prefs().setInt(keys::ModeToPlay, 3); break;
        case 19: prefs().setInt(keys::ModeToPlay, 2); break;
        case 9: prefs().setInt(keys::ModeToPlay, 1); break;
        default: break;
    }
    world().loadScene(0);
}

// Stores the next level number and raises nextbtn; no scene is loaded here.
void GameManager::onNextLevelButtonClick() {
    prefs().setInt(keys::LevelToPlay, prefs().getInt(keys::LevelToPlay) + 1);
    log("NExt button is clicked now");
    nextbtn = true;
}

void GameManager::onSelectModeButtonClick() { world().loadScene(1); }

void GameManager::sendMessageToMainScreen(int screenToOpenOnMainScreen) {
    prefs().setInt(keys::ScreenToOpenOnMainScreen, screenToOpenOnMainScreen);
    const int stored = prefs().getInt(keys::ScreenToOpenOnMainScreen);
    // Screens 0 and 1 set the flag; another number is stored but leaves the flag as it was.
    if (stored == 0) dontDestryOnLoad::instance->comingFromGamePlay = false;
    if (stored == 1) dontDestryOnLoad::instance->comingFromGamePlay = true;
}

void GameManager::showRatingPanel() {
    time().timeScale = 1;
    const int level = levelNumber();
    const int rated = prefs().getInt(keys::RateUsButtonClicked);
    // Early and middle levels ask only while the flag is 0; the last level of a mode asks at 1 as
    // well. After a Yes on level 4, level 14 stays quiet and level 19 asks again.
    if (level == 0 || level == 4 || level == 14 || level == 24 || level == 34) {
        if (rated == 0) rateUsPanel->setActive(true);
    } else if (level == 9 || level == 19 || level == 29 || level == 39) {
        if (rated == 0 || rated == 1) rateUsPanel->setActive(true);
    }
}

void GameManager::onRateUsYesButtonClick() {
    world().app().openUrl(storePageLink);
    // Records that the link was tapped, not that a rating was given.
    prefs().setInt(keys::RateUsButtonClicked, 1);
    rateUsPanel->setActive(false);
}

// The flag is left alone, so the panel can come back at the next listed level.
void GameManager::onRateUsNoButtonClick() { rateUsPanel->setActive(false); }

// starNumber indexes the list directly, counted from 0, so the caller must pass an existing star.
void GameManager::rateUsAnimation(int starNumber) {
    required<PunchTween>(*stars[starNumber], "tween").play();
}

void GameManager::resetAllStarsColor() {
    for (auto& star : stars) {
        required<Image>(*star, "image").color = Color::white();
        required<PunchTween>(*star, "tween").rewind();
        required<PunchTween>(*stars[0], "tween").play();
    }
}

void GameManager::linkOpener(std::string linkToOpen) { world().app().openUrl(linkToOpen); }

}  // namespace cb
