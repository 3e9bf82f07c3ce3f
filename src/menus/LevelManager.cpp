/*
 * Prepares a level screen each time it is enabled and clears it when it is disabled. The stored
 * mode picks one title and one panel, while the unlocking pass covers the buttons of all four
 * modes, whichever is showing. Level progress is only read here; a level press just writes the
 * chosen number to the store. The lists are matched by position: mode number for titles and
 * panels, level position for buttons and covers.
 */
#include "menus/LevelManager.h"

#include "ads/AdsScript.h"
#include "common/PrefKeys.h"
#include "common/StoredNumbers.h"
#include "platform/core/World.h"

namespace cb {

CB_REFLECT(LevelManager) {
    cls.field("dayLevels", &LevelManager::dayLevels);
    cls.field("autumnLevels", &LevelManager::autumnLevels);
    cls.field("snowLevels", &LevelManager::snowLevels);
    cls.field("nightLevels", &LevelManager::nightLevels);
    cls.field("dayLevelsPanelShower", &LevelManager::dayLevelsPanelShower);
    cls.field("autumnLevelsPanelShower", &LevelManager::autumnLevelsPanelShower);
    cls.field("snowLevelsPanelShower", &LevelManager::snowLevelsPanelShower);
    cls.field("nightLevelsPanelShower", &LevelManager::nightLevelsPanelShower);
    cls.field("modeTexts", &LevelManager::modeTexts);
    cls.field("ModeTextToShow", &LevelManager::ModeTextToShow);
    cls.field("levelsBasedOnModes", &LevelManager::levelsBasedOnModes);
    cls.field("adsLoadingScreen", &LevelManager::adsLoadingScreen);

    cls.method("OnLevelcomp", &LevelManager::OnLevelcomp);
    cls.method("OnLevelButtonClick", &LevelManager::OnLevelButtonClick);
    cls.method("viewAD", &LevelManager::viewAD);
    cls.method("linkOpener", &LevelManager::linkOpener);
}

void LevelManager::onEnable() {
    time().timeScale = 1;
    // The mode indexes both modeTexts and levelsBasedOnModes, so each needs an entry at that
    // position.
    const int mode = stored::read(world(), stored::kMode);
    ModeTextToShow->text = modeTexts[mode];
    levelsBasedOnModes[mode]->setActive(true);
    log("DayLevel are" + std::to_string(prefs().getInt(keys::DayLevelsCompleted)));
    OnLevelcomp();
    if (AdsScript* ads = AdsScript::Instance.get()) {
        ads->ShowSmartBanner();
        ads->ShowBottomRighttBanner();
        ads->ShowBottomLeftBanner();
    }
}

void LevelManager::onDisable() {
    // The smart banner stays: the screens around this one show it too.
    if (AdsScript* ads = AdsScript::Instance.get()) {
        ads->HideBottomRightBanner();
        ads->HideBottomLeftBanner();
    }
    // Every panel is hidden, not just the current one: the stored mode may differ at the next
    // opening, and onEnable only switches a panel on.
    for (const Ref<GameObject>& panel : levelsBasedOnModes) panel->setActive(false);
}

void LevelManager::OnLevelcomp() {
    const List<Ref<Button>>* levels[4] = {&dayLevels, &autumnLevels, &snowLevels, &nightLevels};
    // Covers are reached with the button's index, so each cover list must be at least as long as
    // its button list.
    const List<Ref<Button>>* covers[4] = {&dayLevelsPanelShower, &autumnLevelsPanelShower,
                                          &snowLevelsPanelShower, &nightLevelsPanelShower};
    for (int mode = 0; mode < 4; ++mode) {
        // A counter of 0 opens position 0 alone, and 3 opens positions 0 to 3. A counter past the
        // end opens the whole mode, since j stops at the list's length.
        const int c = prefs().getInt(keys::modeLevelsCompleted[mode]);
        // Only ever opens: a closed level is how the scene places it.
        for (int j = 0; j < levels[mode]->length(); ++j) {
            if (c >= j) {
                (*levels[mode])[j]->interactable = true;
                (*covers[mode])[j]->gameObject().setActive(false);
            }
        }
    }
}

void LevelManager::OnLevelButtonClick(int levelToPlay) {
    prefs().setInt(keys::LevelToPlay, levelToPlay);
    log("Preference Set To " + std::to_string(levelToPlay));
}

void LevelManager::viewAD() {
    startSequence(viewAdOnLevelClick());
}

// The waits suspend this sequence, not its caller, so viewAD returns before the loading screen has
// come and gone.
Sequence LevelManager::viewAdOnLevelClick() {
    co_await wait(0.01);
    adsLoadingScreen->setActive(true);
    co_await wait(2.0);
    adsLoadingScreen->setActive(false);
}

void LevelManager::linkOpener(std::string linkToOpen) {
    world().app().openUrl(linkToOpen);
}

}  // namespace cb
