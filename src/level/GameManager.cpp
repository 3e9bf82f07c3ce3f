/*
 * Sets up the chosen level when the gameplay scene starts and supplies the helpers that other
 * steps of the level use to reach the bus, the lights and the music. Level, mode and bus numbers
 * come from the preference store, and each picks entries out of parallel lists, so a list that is
 * too short breaks the set-up for that number. awake() publishes the shared instance, then start()
 * chooses the world's look, places the bus, and links the camera, minimap and panels to it. The
 * bus helpers divert to pauseHold_ while a pause is held, so callers need not know whether the
 * game is paused.
 */
#include "level/GameManager.h"

#include <string>

#include "ads/AdsScript.h"
#include "common/PrefKeys.h"
#include "common/Required.h"
#include "common/StoredNumbers.h"
#include "platform/core/World.h"
#include "platform/drive/FollowCamera.h"
#include "platform/drive/VehicleController.h"
#include "platform/minimap/Minimap.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Light.h"
#include "platform/ui/Image.h"

namespace cb {

// These belong to the class, not to one manager, so their values outlast any single scene's
// object; start() zeroes RemainingTime itself, while nextbtn keeps its value until something sets
// it or resetStatics() runs.
Ref<GameManager> GameManager::instance;
std::int32_t GameManager::RemainingTime = 0;
bool GameManager::nextbtn = false;

// Registered at the end of the reflection block below. A new static member needs a line here as
// well, or it would carry its old value through a reset.
void GameManager::resetStatics() {
    instance.reset();
    RemainingTime = 0;
    nextbtn = false;
}

// Each string equals the member's own spelling, unusual capitals included, so renaming a member
// means deciding what happens to its registered name too. The methods that return a Sequence are
// not registered; their plain void counterparts are, for example LevelComplete but not
// levelComplete, which differ only in the first letter.
CB_REFLECT(GameManager) {
    cls.field("levels", &GameManager::levels);
    cls.field("arrowPrintsOnEachLevel", &GameManager::arrowPrintsOnEachLevel);
    cls.field("taxiStartPositions", &GameManager::taxiStartPositions);
    cls.field("levelNumberString", &GameManager::levelNumberString);
    cls.field("startGameObjective", &GameManager::startGameObjective);
    cls.field("firstTriggerObjective", &GameManager::firstTriggerObjective);
    cls.field("secondTriggerObjective", &GameManager::secondTriggerObjective);
    cls.field("characterOnEachLevel", &GameManager::characterOnEachLevel);
    cls.field("firstTriggerCube", &GameManager::firstTriggerCube);
    cls.field("secondTriggerCube", &GameManager::secondTriggerCube);
    cls.field("thirdTriggerCube", &GameManager::thirdTriggerCube);
    cls.field("firstTriggerCarPositionOnEachLevel", &GameManager::firstTriggerCarPositionOnEachLevel);
    cls.field("ObjectsOnSecondTriger", &GameManager::ObjectsOnSecondTriger);
    cls.field("characterToExitFromCar1", &GameManager::characterToExitFromCar1);
    cls.field("characterToExitFromCar2", &GameManager::characterToExitFromCar2);
    cls.field("characterToExitFromCar3", &GameManager::characterToExitFromCar3);
    cls.field("characterToExitFromCar4", &GameManager::characterToExitFromCar4);
    cls.field("carToPlay", &GameManager::carToPlay);
    cls.field("carAnimationCamera", &GameManager::carAnimationCamera);
    cls.field("SecondTriggerAnimCamera", &GameManager::SecondTriggerAnimCamera);
    cls.field("levelCompleteCameras", &GameManager::levelCompleteCameras);
    cls.field("carRightDoorOnEachLevel", &GameManager::carRightDoorOnEachLevel);
    cls.field("HeadLights", &GameManager::HeadLights);
    cls.field("Exhausts", &GameManager::Exhausts);
    cls.field("modesToPlay", &GameManager::modesToPlay);
    cls.field("skyBoxes", &GameManager::skyBoxes);
    cls.field("vehicleCamera", &GameManager::vehicleCamera);
    cls.field("vehicleControls", &GameManager::vehicleControls);
    cls.field("canvas", &GameManager::canvas);
    cls.field("miniMap", &GameManager::miniMap);
    cls.field("completeMiniMap", &GameManager::completeMiniMap);
    cls.field("FlashPanel", &GameManager::FlashPanel);
    cls.field("startGameObjectivePanel", &GameManager::startGameObjectivePanel);
    cls.field("startGameObjectiveText", &GameManager::startGameObjectiveText);
    cls.field("onFirstTriggerObjectivePanel", &GameManager::onFirstTriggerObjectivePanel);
    cls.field("firstTriggerObjectiveText", &GameManager::firstTriggerObjectiveText);
    cls.field("onSecondTriggerObjectivePanel", &GameManager::onSecondTriggerObjectivePanel);
    cls.field("secondTriggerObjectiveText", &GameManager::secondTriggerObjectiveText);
    cls.field("levelNumberText", &GameManager::levelNumberText);
    cls.field("LoadUnloadPanel", &GameManager::LoadUnloadPanel);
    cls.field("LoadButton", &GameManager::LoadButton);
    cls.field("UnloadButton", &GameManager::UnloadButton);
    cls.field("HandImageOnstartButton", &GameManager::HandImageOnstartButton);
    cls.field("HeadLightbutton", &GameManager::HeadLightbutton);
    cls.field("levelCompletePanel", &GameManager::levelCompletePanel);
    cls.field("innerPanelOnLevelComplete", &GameManager::innerPanelOnLevelComplete);
    cls.field("doubleRewardPanel", &GameManager::doubleRewardPanel);
    cls.field("modeCompleteScreen", &GameManager::modeCompleteScreen);
    cls.field("levelFailedPanel", &GameManager::levelFailedPanel);
    cls.field("levelFailed60SecondPanel", &GameManager::levelFailed60SecondPanel);
    cls.field("modeSelectionScreen", &GameManager::modeSelectionScreen);
    cls.field("rateUsPanel", &GameManager::rateUsPanel);
    cls.field("levelRewardText", &GameManager::levelRewardText);
    cls.field("LevelFixedRewardText", &GameManager::LevelFixedRewardText);
    cls.field("RemainingTimeText", &GameManager::RemainingTimeText);
    cls.field("totalCashOnLevelComplete", &GameManager::totalCashOnLevelComplete);
    cls.field("totalCashOnLevelFailedPanel", &GameManager::totalCashOnLevelFailedPanel);
    cls.field("newLevelRewardText", &GameManager::newLevelRewardText);
    cls.field("totalCashTextOnDoubleRewardPanel", &GameManager::totalCashTextOnDoubleRewardPanel);
    cls.field("stars", &GameManager::stars);
    cls.field("RewardMuliplier", &GameManager::RewardMuliplier);
    cls.field("CurrentXRewardButton", &GameManager::CurrentXRewardButton);
    cls.field("levelReward", &GameManager::levelReward);
    cls.field("LevelFixedReward", &GameManager::LevelFixedReward);
    cls.field("isLevelFailed", &GameManager::isLevelFailed);
    cls.field("colorAfterGivenLife", &GameManager::colorAfterGivenLife);
    cls.field("storePageLink", &GameManager::storePageLink);
    cls.field("gamePlayBGMusic", &GameManager::gamePlayBGMusic);
    cls.field("gamePlayBGMusic2", &GameManager::gamePlayBGMusic2);
    cls.field("letsGoSound", &GameManager::letsGoSound);
    cls.field("moneyEarnedSound", &GameManager::moneyEarnedSound);
    cls.field("horn", &GameManager::horn);
    cls.field("Indicators", &GameManager::Indicators);
    cls.field("PressureBrakes", &GameManager::PressureBrakes);
    cls.field("buttonClickSound", &GameManager::buttonClickSound);
    cls.field("LeftInd", &GameManager::LeftInd);
    cls.field("RightInd", &GameManager::RightInd);
    cls.field("controllableButtonsToAssign", &GameManager::controllableButtonsToAssign);
    cls.field("controllableButtonsLeft", &GameManager::controllableButtonsLeft);
    cls.field("controllableButtonsRight", &GameManager::controllableButtonsRight);
    cls.field("steeringModeLeft", &GameManager::steeringModeLeft);
    cls.field("steeringModeRight", &GameManager::steeringModeRight);
    cls.field("unselectedLeftDrivePanel", &GameManager::unselectedLeftDrivePanel);
    cls.field("selectedLeftDrivePanel", &GameManager::selectedLeftDrivePanel);
    cls.field("unselectedRightDrivePanel", &GameManager::unselectedRightDrivePanel);
    cls.field("selectedRightDrivePanel", &GameManager::selectedRightDrivePanel);
    cls.field("selectedSteering", &GameManager::selectedSteering);
    cls.field("unSelectedSteering", &GameManager::unSelectedSteering);
    cls.field("selectedArrows", &GameManager::selectedArrows);
    cls.field("UnselectedArrows", &GameManager::UnselectedArrows);
    cls.field("wariningPAnnal", &GameManager::wariningPAnnal);
    cls.field("pausePanel", &GameManager::pausePanel);
    cls.field("customLevels", &GameManager::customLevels);
    cls.field("levelToPlay", &GameManager::levelToPlay);
    cls.field("modeToPlay", &GameManager::modeToPlay);
    cls.field("carsToPlay", &GameManager::carsToPlay);
    cls.field("numberOfLevelsCompleted", &GameManager::numberOfLevelsCompleted);
    cls.field("deleteAllPreferences", &GameManager::deleteAllPreferences);
    cls.field("notInDevMode", &GameManager::notInDevMode);
    // Static members go through staticField, since they have no per-object storage to point into.
    cls.staticField("instance", &GameManager::instance);
    cls.staticField("RemainingTime", &GameManager::RemainingTime);
    cls.staticField("nextbtn", &GameManager::nextbtn);
    cls.method("Sound", &GameManager::Sound);
    cls.method("OnFirstTriggerLoadPanel", &GameManager::OnFirstTriggerLoadPanel);
    cls.method("onFirstTrigger", &GameManager::onFirstTrigger);
    cls.method("On2ndTriggerUnLoadPanel", &GameManager::On2ndTriggerUnLoadPanel);
    cls.method("onSecondTrigger", &GameManager::onSecondTrigger);
    cls.method("characterInteractWithCarDoorFunction", &GameManager::characterInteractWithCarDoorFunction);
    cls.method("onStartGameObjectiveOkButtonClick", &GameManager::onStartGameObjectiveOkButtonClick);
    cls.method("onFirstTriggerObjectiveOkButtonClick", &GameManager::onFirstTriggerObjectiveOkButtonClick);
    cls.method("onSecondTriggerObjectiveOkButtonClick", &GameManager::onSecondTriggerObjectiveOkButtonClick);
    cls.method("LevelComplete", &GameManager::LevelComplete);
    cls.method("GameOver", &GameManager::GameOver);
    cls.method("showExtraLifePanelFunction", &GameManager::showExtraLifePanelFunction);
    cls.method("lifeAfterLevelFailed", &GameManager::lifeAfterLevelFailed);
    cls.method("noButtonAtExtraLifeFunction", &GameManager::noButtonAtExtraLifeFunction);
    cls.method("noButtonOnExtraLife", &GameManager::noButtonOnExtraLife);
    cls.method("doubleCoinsOnRewardedAd", &GameManager::doubleCoinsOnRewardedAd);
    cls.method("DoubleXRewardOnVedio", &GameManager::DoubleXRewardOnVedio);
    cls.method("TrippleXRewardOnVedio", &GameManager::TrippleXRewardOnVedio);
    cls.method("FourXRewardOnVedio", &GameManager::FourXRewardOnVedio);
    cls.method("DisableXRewardButton", &GameManager::DisableXRewardButton);
    cls.method("hideNextLevelButton", &GameManager::hideNextLevelButton);
    cls.method("onNextLevelButtonClick", &GameManager::onNextLevelButtonClick);
    cls.method("onSelectModeButtonClick", &GameManager::onSelectModeButtonClick);
    cls.method("sendMessageToMainScreen", &GameManager::sendMessageToMainScreen);
    cls.method("showRatingPanel", &GameManager::showRatingPanel);
    cls.method("onRateUsYesButtonClick", &GameManager::onRateUsYesButtonClick);
    cls.method("onRateUsNoButtonClick", &GameManager::onRateUsNoButtonClick);
    cls.method("rateUsAnimation", &GameManager::rateUsAnimation);
    cls.method("resetAllStarsColor", &GameManager::resetAllStarsColor);
    cls.method("linkOpener", &GameManager::linkOpener);
    cls.method("checkDrivingModePreference", &GameManager::checkDrivingModePreference);
    cls.method("SettingsDrivingPreference", &GameManager::SettingsDrivingPreference);
    cls.method("onLeftDriveRadioClick", &GameManager::onLeftDriveRadioClick);
    cls.method("onRightDriveRadioClick", &GameManager::onRightDriveRadioClick);
    cls.method("onSteeringModeClick", &GameManager::onSteeringModeClick);
    cls.method("onArrowsModeClick", &GameManager::onArrowsModeClick);
    cls.method("playCarSounds", &GameManager::playCarSounds);
    cls.method("stopCarSound", &GameManager::stopCarSound);
    cls.method("playHorn", &GameManager::playHorn);
    cls.method("stopHorn", &GameManager::stopHorn);
    cls.method("Pressurebrakesplay", &GameManager::Pressurebrakesplay);
    cls.method("PlayReverseSound", &GameManager::PlayReverseSound);
    cls.method("TurnOnAndOffHeadLights", &GameManager::TurnOnAndOffHeadLights);
    cls.method("StartButtonFun", &GameManager::StartButtonFun);
    cls.method("VehicleExhaust", &GameManager::VehicleExhaust);
    cls.method("RadioButtonOn", &GameManager::RadioButtonOn);
    cls.method("RadioButtonOff", &GameManager::RadioButtonOff);
    cls.method("playButtonClickSound", &GameManager::playButtonClickSound);
    cls.method("RefillBtnClick", &GameManager::RefillBtnClick);
    cls.method("onPauseButtonClick", &GameManager::onPauseButtonClick);
    cls.method("onResumeButtonClick", &GameManager::onResumeButtonClick);
    cls.method("freezeBus", &GameManager::freezeBus);
    cls.method("releaseBus", &GameManager::releaseBus);
    cls.method("giveControl", &GameManager::giveControl);
    cls.method("takeControl", &GameManager::takeControl);
    // Hands over the function itself, so the statics can be cleared without a GameManager object.
    cls.resetStatics(&GameManager::resetStatics);
}

// The first live manager keeps the slot and a later one leaves it alone. The test is alive(), not
// whether the reference was ever set, so a reference to a destroyed manager gives way to the next
// one that wakes.
void GameManager::awake() {
    if (!instance.alive()) instance = this;
}

// The order matters: stored numbers must be settled before the first levelNumber(), modeNumber()
// or busNumber() call, the bus must be placed and active before the camera, minimap and engine use
// it, and the panels and banners come last. An exception on the way, such as a missing tagged
// object, leaves the steps after it undone.
void GameManager::start() {
    PreferenceStore& store = prefs();
    RemainingTime = 0;
    world().audio().listenerVolume = store.getFloat(keys::volume);
    // These writes replace the player's stored choices and progress, and they stay in the store
    // after the run. They sit ahead of every use of the stored numbers in start(), so the set-up
    // below sees them.
    if (customLevels) {
        store.setInt(keys::LevelToPlay, levelToPlay);
        store.setInt(keys::ModeToPlay, modeToPlay);
        store.setInt(keys::BusToPlayInGame, carsToPlay);
        store.setInt(keys::LevelsCompleted, numberOfLevelsCompleted);
    }
    if (deleteAllPreferences) store.wipe();
    world().app().setNeverSleep();
    // With this switch off, backgroundMusic() is not called, so start() does not need the tagged
    // music object. With it on, a scene without that object throws here, before the level is set
    // up.
    if (notInDevMode) {
        AudioSource& music = backgroundMusic();
        music.volume = 0.3f;
        // A draw of 1 picks gamePlayBGMusic2 and any other result picks gamePlayBGMusic. The clip
        // is assigned before play() so that the chosen track is the one that starts.
        music.clip = random().range(0, 2) == 1 ? gamePlayBGMusic2 : gamePlayBGMusic;
        music.play();
    }
    // Put back to normal speed so that a scale left over from before this scene does not slow or
    // stop the level.
    time().timeScale = 1;
    world().renderSettings().skybox = skyBoxes[modeNumber()];
    // Mode 3 blackens the ambient light and halves the sun to 0.5, while mode 2 below only dims
    // the sun, to 0.1, and leaves the ambient light as the scene has it. Other modes never look
    // the sun up, so only these two need the light object to exist.
    if (modeNumber() == 3) {
        log("NightMode");
        world().renderSettings().ambientLight = Color::black();
        sun().intensity = 0.5f;
    }
    if (modeNumber() == 2) sun().intensity = 0.1f;
    levelReward = 0;
    arrowPrintsOnEachLevel[levelNumber()]->setActive(true);
    // The group and its first child are switched on separately because activating a parent does
    // not change a child's own inactive flag. Each level's arrow group therefore needs at least
    // one child, and its other children are left as they were.
    arrowPrintsOnEachLevel[levelNumber()]->child(0).setActive(true);
    levels[levelNumber()]->setActive(true);
    levelNumberText->text = levelNumberString[levelNumber()];
    modesToPlay[modeNumber()]->setActive(true);
    log("Mode to play is " + std::to_string(modeNumber()));

    // The bus is moved before it is activated, so one that was inactive until now is already at
    // the start point when it wakes. Position and rotation are copied; scale is not.
    GameObject& startPoint = *taxiStartPositions[levelNumber()];
    bus().transform().setPosition(startPoint.transform().position());
    bus().transform().setEulerAngles(startPoint.transform().eulerAngles());
    bus().setActive(true);

    checkDrivingModePreference();
    SettingsDrivingPreference();
    // Both targets are fixed to the bus in play at this moment, whereas bus() reads the stored
    // number again at every call. If the stored bus number changed during the level, the helpers
    // would act on another bus than the one the camera and minimap follow.
    required<FollowCamera>(*vehicleCamera, "follow camera").targetVehicle = &busController();
    required<Minimap>(*miniMap, "minimap").target = &bus();
    startGameObjectiveText->text = startGameObjective[levelNumber()];
    startGameObjectivePanel->setActive(true);
    // This goes through VehicleController::current instead of busController(), so current must be
    // set by now. That is one reason to keep it after the bus is activated.
    VehicleController::current->toggleEngine();
    if (modeNumber() == 3) HeadLights[busNumber()]->setActive(true);
    // Asks the light's real state instead of repeating the mode test, so lights that the scene
    // already had on also grey the button. Because the check covers the hierarchy, every parent of
    // the light must be active too.
    if (HeadLights[busNumber()]->activeInHierarchy())
        required<Image>(*HeadLightbutton, "image").color = Color::grey();
    // Counts how many level starts have shown the hand. Stored values 0, 1 and 2 show it and store
    // 1, 2 and 3; from 3 on it is neither switched on here nor counted further, so a count that
    // begins at 0 gives three showings.
    const int hand = store.getInt(keys::StartButtonHand);
    if (hand <= 2) {
        HandImageOnstartButton->setActive(true);
        store.setInt(keys::StartButtonHand, hand + 1);
        log(std::to_string(hand + 1));
    }
    // The service object is created by the splash scene, so there may be none if that scene was
    // not run; the level then starts without banners instead of failing.
    if (AdsScript* ads = AdsScript::Instance.get()) {
        ads->ShowTopLeftBanner();
        ads->ShowTopRighttBanner();
    }
}

// Saves the volume and applies it at once. start() reads the same key, so the setting carries over
// to the next level. The value is passed on as given, without clamping here.
void GameManager::Sound(float i) {
    prefs().setFloat(keys::volume, i);
    world().audio().listenerVolume = i;
}

// --- shared helpers ------------------------------------------------------------------------

int GameManager::levelNumber() const { return stored::read(world(), stored::kLevel); }
// Like levelNumber() and busNumber(), this asks the store afresh on each call, so two calls in one
// method can differ if something writes in between. None of the three compares the number with the
// length of the lists it indexes.
int GameManager::modeNumber() const { return stored::read(world(), stored::kMode); }
int GameManager::busNumber() const { return stored::read(world(), stored::kBusInGame); }

// The returned reference is to whichever bus the store names now, so fetch it again rather than
// keeping it across a change of bus number.
GameObject& GameManager::bus() { return *carToPlay[busNumber()]; }

VehicleController& GameManager::busController() {
    return required<VehicleController>(bus(), "vehicle controller");
}

// A kinematic body is no longer moved by forces or gravity, which is what holds the bus still.
// While a pause is held, only the wish is recorded and the body is left untouched.
void GameManager::freezeBus() {
    if (pauseHold_) pauseHold_->busHeld = true;
    else required<RigidBody>(bus(), "rigid body").setKinematic(true);
}
// If a cut-scene ends under the pause panel and calls this, busHeld becomes false but the bus
// stays frozen for now. Setting the body directly instead would let the bus roll behind the panel.
void GameManager::releaseBus() {
    if (pauseHold_) pauseHold_->busHeld = false;
    else required<RigidBody>(bus(), "rigid body").setKinematic(false);
}
// Separate from releaseBus(): a bus can be free to move while the player has no control of it, so
// a caller that wants both must call both. Under a pause the bus controller's own flag stays as it
// is.
void GameManager::giveControl() {
    if (pauseHold_) pauseHold_->control = true;
    else busController().playerControl = true;
}
// Only the player's control flag changes; the body is not made kinematic, so a moving bus is not
// stopped by this alone. Use freezeBus() for that.
void GameManager::takeControl() {
    if (pauseHold_) pauseHold_->control = false;
    else busController().playerControl = false;
}

// Bus numbers start at 0 but the lists are named from 1, so bus 2 gets characterToExitFromCar3.
// The result is a reference to the member list itself, and changes made through it stay. Any
// number outside 0 to 3 throws; a fifth bus needs its own list, a case here and a registered
// field.
List<Ref<GameObject>>& GameManager::passengerGroup(int b) {
    switch (b) {
        case 0: return characterToExitFromCar1;
        case 1: return characterToExitFromCar2;
        case 2: return characterToExitFromCar3;
        case 3: return characterToExitFromCar4;
        default: throw ContentError("no passenger group for bus " + std::to_string(b));
    }
}

// Searches by tag on every call and keeps no reference, so it still works if the music object has
// been replaced. A missing object raises ContentError with a message naming the tag, instead of a
// null dereference at the caller.
AudioSource& GameManager::backgroundMusic() {
    GameObject* o = world().findWithTag("Background Music");
    if (!o) throw ContentError("no object tagged Background Music");
    return required<AudioSource>(*o, "audio source");
}

// Found by its exact object name, so renaming the light in a scene makes this throw. In start()
// that would show up only in modes 2 and 3, the two that change the sun.
Light& GameManager::sun() {
    GameObject* o = world().find("Directional Light");
    if (!o) throw ContentError("no object named Directional Light");
    return required<Light>(*o, "light");
}

// Changes only what is shown: it neither freezes the bus nor takes the player's control, so a
// caller that needs those must ask for them separately. The end camera is picked by bus number,
// not level, so levelCompleteCameras needs one entry for each bus.
void GameManager::showEndView() {
    vehicleControls->setActive(false);
    completeMiniMap->setActive(false);
    vehicleCamera->setActive(false);
    levelCompleteCameras[busNumber()]->setActive(true);
}

}  // namespace cb
