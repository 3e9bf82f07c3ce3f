#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cb {

class GameManager;

/// What the in-level interface hands to the components that are not GameManager's: the
/// timer's display, the fuel gauge and its panels, the reward buttons' waiting panel.
struct GameplayUiParts {
    Ref<GameObject> canvas;
    Ref<Text> timerText;
    Ref<Image> timeBar;
    Ref<Image> fuelGauge;
    Ref<Text> fuelPrice;
    Ref<GameObject> refuelPanel;
    Ref<GameObject> lowFuelPanel;
    Ref<GameObject> waitForAdPanel;
    Ref<GameObject> pausePanel;
    Ref<GameObject> levelFailedPanel;
    Ref<GameObject> loadingPanel;
    Ref<GameObject> freeCoinsButton;
    /// The buttons that offer a rewarded video, by the reward code they pass.
    std::vector<std::pair<Ref<GameObject>, int>> rewardButtons;
    /// Buttons bound later to other components: accelerator press/release (fuel burn),
    /// the refuel panel's close, the two dashboard indicators, the loading screen's buttons.
    std::array<Ref<GameObject>, 4> accelerators;
    Ref<GameObject> refuelClose;
    /// "Back on the road" and the prompt offered when the bus is stuck.
    Ref<GameObject> recoveryButton, stuckPrompt;
    Ref<Text> stuckText;
    Ref<GameObject> indicatorLeft, indicatorRight;
    /// The camera views' button and the name shown when the view changes; the route's
    /// distance readout and the stop's on-screen marker (pin in view, pointer out of it).
    Ref<GameObject> cameraButton;
    Ref<Text> viewName, distanceText;
    Ref<GameObject> targetPin, targetEdge, targetPointer;
    Ref<Image> targetPinIcon, targetEdgeIcon;
    /// The plates the signs' names are written on, over the view.
    std::vector<Ref<GameObject>> signPlates;
    /// The driving screen's controls and readouts, which the names and the pin keep off.
    std::vector<Ref<GameObject>> drivingControls;
    Ref<GameObject> nextLevelButton, finishModeButton, menuButton, garageButton, restartButton, failedMenuButton,
        failedRestartButton, pauseMenuButton, pauseRestartButton;
};

/// Builds the driving screen and every in-level panel under a new canvas, fills the
/// interface fields of `gm` and binds each control to the handler a player expects.
GameplayUiParts buildGameplayUi(World& world, GameManager& gm);

}  // namespace cb
