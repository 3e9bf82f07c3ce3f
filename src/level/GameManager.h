#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/SkyMaterial.h"
#include "platform/ui/Text.h"

namespace cb {

class VehicleController;
class Light;

/// The gameplay scene's controller: sets the chosen level up, runs the passenger trip and
/// the level's outcome, and offers the driving screen's controls, sounds, lights, fuel
/// refill and pause. Its members are spread by concern: set-up, trip and outcome in
/// level/, driving controls, sounds and lights, fuel refill and pause in vehicle/.
///
/// The level, mode and bus numbers are never cached: every step reads them from the store.
class GameManager : public Component {
    CB_CLASS(GameManager, Component)
public:
    // --- class-wide values -------------------------------------------------------------
    static Ref<GameManager> instance;
    static std::int32_t RemainingTime;
    static bool nextbtn;
    static void resetStatics();

    // --- per-level content (index = level number) ----------------------------------------
    List<Ref<GameObject>> levels;
    List<Ref<GameObject>> arrowPrintsOnEachLevel;
    List<Ref<GameObject>> taxiStartPositions;
    List<std::string> levelNumberString;
    List<std::string> startGameObjective;
    List<std::string> firstTriggerObjective;
    List<std::string> secondTriggerObjective;
    List<Ref<GameObject>> characterOnEachLevel;
    List<Ref<GameObject>> firstTriggerCube;
    List<Ref<GameObject>> secondTriggerCube;
    List<Ref<GameObject>> thirdTriggerCube;
    List<Ref<GameObject>> firstTriggerCarPositionOnEachLevel;
    List<Ref<GameObject>> ObjectsOnSecondTriger;
    List<Ref<GameObject>> characterToExitFromCar1;
    List<Ref<GameObject>> characterToExitFromCar2;
    List<Ref<GameObject>> characterToExitFromCar3;
    List<Ref<GameObject>> characterToExitFromCar4;

    // --- per-bus content (index = bus number) --------------------------------------------
    List<Ref<GameObject>> carToPlay;
    List<Ref<GameObject>> carAnimationCamera;
    List<Ref<GameObject>> SecondTriggerAnimCamera;
    List<Ref<GameObject>> levelCompleteCameras;
    List<Ref<GameObject>> carRightDoorOnEachLevel;
    List<Ref<GameObject>> HeadLights;
    List<Ref<GameObject>> Exhausts;

    // --- per-mode content (index = mode number) ------------------------------------------
    List<Ref<GameObject>> modesToPlay;
    List<SkyMaterialPtr> skyBoxes;

    // --- single objects of the level flow ------------------------------------------------
    Ref<GameObject> vehicleCamera;
    Ref<GameObject> vehicleControls;
    Ref<GameObject> canvas;
    Ref<GameObject> miniMap;
    Ref<GameObject> completeMiniMap;
    Ref<GameObject> FlashPanel;
    Ref<GameObject> startGameObjectivePanel;
    Ref<Text> startGameObjectiveText;
    Ref<GameObject> onFirstTriggerObjectivePanel;
    Ref<Text> firstTriggerObjectiveText;
    Ref<GameObject> onSecondTriggerObjectivePanel;
    Ref<Text> secondTriggerObjectiveText;
    Ref<Text> levelNumberText;
    Ref<GameObject> LoadUnloadPanel;
    Ref<GameObject> LoadButton;
    Ref<GameObject> UnloadButton;
    Ref<GameObject> HandImageOnstartButton;
    Ref<GameObject> HeadLightbutton;

    // --- level outcome -------------------------------------------------------------------
    Ref<GameObject> levelCompletePanel;
    Ref<GameObject> innerPanelOnLevelComplete;
    Ref<GameObject> doubleRewardPanel;
    Ref<GameObject> modeCompleteScreen;
    Ref<GameObject> levelFailedPanel;
    Ref<GameObject> levelFailed60SecondPanel;
    Ref<GameObject> modeSelectionScreen;
    Ref<GameObject> rateUsPanel;
    Ref<Text> levelRewardText;
    Ref<Text> LevelFixedRewardText;
    Ref<Text> RemainingTimeText;
    Ref<Text> totalCashOnLevelComplete;
    Ref<Text> totalCashOnLevelFailedPanel;
    Ref<Text> newLevelRewardText;
    Ref<Text> totalCashTextOnDoubleRewardPanel;
    List<Ref<GameObject>> stars;
    List<Ref<GameObject>> RewardMuliplier;
    Ref<GameObject> CurrentXRewardButton;
    std::int32_t levelReward = 0;
    std::int32_t LevelFixedReward = 50;
    bool isLevelFailed = false;
    Color colorAfterGivenLife{1, 1, 1, 1};
    /// The game's store page, opened by the rating panel's yes (a setting of the game).
    std::string storePageLink;

    // --- sounds --------------------------------------------------------------------------
    AudioClipPtr gamePlayBGMusic;
    AudioClipPtr gamePlayBGMusic2;
    Ref<AudioSource> letsGoSound;
    Ref<AudioSource> moneyEarnedSound;
    Ref<AudioSource> horn;
    Ref<AudioSource> Indicators;
    Ref<AudioSource> PressureBrakes;
    Ref<AudioSource> buttonClickSound;
    Ref<GameObject> LeftInd;
    Ref<GameObject> RightInd;

    // --- driving-control layouts and the in-level settings panel -------------------------
    List<Ref<GameObject>> controllableButtonsToAssign;
    Ref<GameObject> controllableButtonsLeft;
    Ref<GameObject> controllableButtonsRight;
    Ref<GameObject> steeringModeLeft;
    Ref<GameObject> steeringModeRight;
    Ref<GameObject> unselectedLeftDrivePanel;
    Ref<GameObject> selectedLeftDrivePanel;
    Ref<GameObject> unselectedRightDrivePanel;
    Ref<GameObject> selectedRightDrivePanel;
    Ref<GameObject> selectedSteering;
    Ref<GameObject> unSelectedSteering;
    Ref<GameObject> selectedArrows;
    Ref<GameObject> UnselectedArrows;

    // --- fuel and pause ------------------------------------------------------------------
    Ref<GameObject> wariningPAnnal;
    Ref<GameObject> pausePanel;

    // --- development switches (off in the scenes) ----------------------------------------
    bool customLevels = false;
    std::int32_t levelToPlay = 0;
    std::int32_t modeToPlay = 0;
    std::int32_t carsToPlay = 0;
    std::int32_t numberOfLevelsCompleted = 0;
    bool deleteAllPreferences = false;
    bool notInDevMode = true;

    // --- engine hooks --------------------------------------------------------------------
    void awake() override;
    void start() override;

    // --- set-up (level/) -----------------------------------------------------------------
    void Sound(float i);

    // --- passenger trip (level/) ---------------------------------------------------------
    void OnFirstTriggerLoadPanel();
    void onFirstTrigger();
    void On2ndTriggerUnLoadPanel();
    void onSecondTrigger();
    void characterInteractWithCarDoorFunction();
    void onStartGameObjectiveOkButtonClick();
    void onFirstTriggerObjectiveOkButtonClick();
    void onSecondTriggerObjectiveOkButtonClick();
    Sequence firstTrigger();
    Sequence characterInteractWithCarDoorForEntering();
    Sequence secondTrigger();

    // --- level outcome (level/) ----------------------------------------------------------
    void LevelComplete();
    void GameOver();
    void showExtraLifePanelFunction();
    void lifeAfterLevelFailed();
    void noButtonAtExtraLifeFunction();
    void noButtonOnExtraLife();
    void doubleCoinsOnRewardedAd();
    void DoubleXRewardOnVedio();
    void TrippleXRewardOnVedio();
    void FourXRewardOnVedio();
    void DisableXRewardButton();
    void hideNextLevelButton();
    void onNextLevelButtonClick();
    void onSelectModeButtonClick();
    void sendMessageToMainScreen(int screenToOpenOnMainScreen);
    void showRatingPanel();
    void onRateUsYesButtonClick();
    void onRateUsNoButtonClick();
    void rateUsAnimation(int starNumber);
    void resetAllStarsColor();
    void linkOpener(std::string linkToOpen);
    Sequence levelComplete();
    Sequence levelFailed();
    Sequence showExtraLifePanel();
    Sequence noButtonAtExtraLifePanel();
    Sequence modeCompletedScreen();

    // --- driving controls (vehicle/) -----------------------------------------------------
    void checkDrivingModePreference();
    void SettingsDrivingPreference();
    void onLeftDriveRadioClick();
    void onRightDriveRadioClick();
    void onSteeringModeClick();
    void onArrowsModeClick();

    // --- sounds, lights and effects (vehicle/) -------------------------------------------
    void playCarSounds();
    void stopCarSound();
    void playHorn();
    void stopHorn();
    void Pressurebrakesplay();
    void PlayReverseSound();
    void TurnOnAndOffHeadLights();
    void StartButtonFun();
    void VehicleExhaust();
    void RadioButtonOn();
    void RadioButtonOff();
    void playButtonClickSound();
    Sequence MoreExhaust();

    // --- fuel refill and pause (vehicle/) ------------------------------------------------
    void RefillBtnClick();
    /// The fuel stops burning (the tank's burn switch off): the trip's cut-scenes, the end.
    void stopFuelBurn();
    Sequence PannalOFf();
    void onPauseButtonClick();
    void onResumeButtonClick();
    Sequence pauseButtonCo();
    /// Runs or stops the level timer. Under the pause panel the choice is kept for the resume.
    static void setTimerRunning(bool on);

    // --- shared helpers ------------------------------------------------------------------
    /// The stored level, mode and bus numbers, read at each use.
    int levelNumber() const;
    int modeNumber() const;
    int busNumber() const;
    /// The bus in play: carToPlay[bus number].
    GameObject& bus();
    void freezeBus();
    void releaseBus();
    void giveControl();
    void takeControl();
    /// The bus in play's vehicle controller.
    VehicleController& busController();
    /// The passengers shown with bus `b` (characterToExitFromCar1 for bus 0 ...).
    List<Ref<GameObject>>& passengerGroup(int b);
    /// The source on the object tagged "Background Music".
    AudioSource& backgroundMusic();
    /// Controls, minimap and follow camera off; the bus's level-end camera on.
    void showEndView();
    /// Multiplies the time and fixed rewards by k and pays both.
    void multiplyRewards(int k);
    /// The light on the object named "Directional Light".
    Light& sun();

private:
    /// What the pause found and gives back at the resume. While it is held, the level's own
    /// steps (a cut-scene ending, a failure) write here instead of to the bus and the timer.
    struct PauseHold {
        bool timerRunning, busHeld, control;
    };
    std::optional<PauseHold> pauseHold_;
};

}  // namespace cb
