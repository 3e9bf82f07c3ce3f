/*
 * Switches the menu between screens by activating one entry of allModules after deactivating them
 * all. On start it picks the opening screen from the flags on the dontDestryOnLoad carrier and a
 * stored index. The carrier must exist before start or turnOnModuleFromMode runs, since both use
 * it unchecked.
 */
#include "shell/sceneSwitchManager.h"

#include "ads/AdsScript.h"
#include "common/PrefKeys.h"
#include "platform/core/PreferenceStore.h"
#include "shell/dontDestryOnLoad.h"

namespace cb {

Ref<sceneSwitchManager> sceneSwitchManager::instance;
void sceneSwitchManager::resetStatics() { instance.reset(); }

CB_REFLECT(sceneSwitchManager) {
    cls.field("allModules", &sceneSwitchManager::allModules);
    cls.field("deleteAllPreferences", &sceneSwitchManager::deleteAllPreferences);
    cls.field("buttonClickSound", &sceneSwitchManager::buttonClickSound);
    cls.staticField("instance", &sceneSwitchManager::instance);
    cls.method("turnOnModule", &sceneSwitchManager::turnOnModule);
    cls.method("turnOnModuleFromMode", &sceneSwitchManager::turnOnModuleFromMode);
    cls.method("ModeSelectionBackButton", &sceneSwitchManager::ModeSelectionBackButton);
    cls.method("turnOffAllModules", &sceneSwitchManager::turnOffAllModules);
    cls.method("playButtonClickSound", &sceneSwitchManager::playButtonClickSound);
    cls.resetStatics(&sceneSwitchManager::resetStatics);
}

void sceneSwitchManager::start() {
    if (!instance.alive()) instance = this;
    // The wipe comes before the stored screen index is read, so that index does not survive it.
    if (deleteAllPreferences) prefs().wipe();
    dontDestryOnLoad& carrier = *dontDestryOnLoad::instance;
    if (carrier.comingFromGamePlay) {
        turnOffAllModules();
        allModules[prefs().getInt(keys::ScreenToOpenOnMainScreen)]->setActive(true);
    }
    // Checked last, so if both flags are set the level selection replaces the stored screen.
    if (carrier.comingFromGamePlayAfterCompletingMode) {
        turnOffAllModules();
        allModules[3]->setActive(true);
        carrier.comingFromGamePlayAfterCompletingMode = false;
    }
}

void sceneSwitchManager::turnOnModule(int moduleToOn) {
    turnOffAllModules();
    allModules[moduleToOn]->setActive(true);
}

void sceneSwitchManager::turnOnModuleFromMode(int moduleToOn) {
    // This must be asked before everything is switched off, or screen 2 would never be found
    // active.
    if (moduleToOn == 0 && allModules[2]->activeSelf()) {
        if (AdsScript* ads = AdsScript::Instance.get()) {
            ads->HideTopLeftBanner();
            ads->HideTopRightBanner();
        }
    }
    turnOffAllModules();
    allModules[moduleToOn]->setActive(true);
    dontDestryOnLoad& carrier = *dontDestryOnLoad::instance;
    // Coming from the garage overrides the request once: asked for 0, screen 0 goes on, then off
    // again, and screen 1 opens. Clearing the flag lets the next call open what it asks for.
    if (carrier.comingFromGarage) {
        // A garage asked for by name is up already: switching it off and on would open it twice.
        if (moduleToOn != 1) {
            turnOffAllModules();
            allModules[1]->setActive(true);
        }
        carrier.comingFromGarage = false;
    }
}

// Touches only these two screens, so it relies on no other being active.
void sceneSwitchManager::ModeSelectionBackButton() {
    allModules[2]->setActive(false);
    allModules[0]->setActive(true);
}

void sceneSwitchManager::turnOffAllModules() {
    // Every entry must be set. The screen about to be opened is switched off too, even if it was
    // already showing.
    for (auto& module : allModules) module->setActive(false);
}

void sceneSwitchManager::playButtonClickSound() { buttonClickSound->play(); }

}  // namespace cb
