#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cb {

/// The level screen: the chosen mode's panel and title, levels opened from every mode's
/// counter (a counter c opens positions 0 to c), and the level picked stored for play.
class LevelManager : public Component {
    CB_CLASS(LevelManager, Component)
public:
    // Level buttons per mode, in level order.
    List<Ref<Button>> dayLevels, autumnLevels, snowLevels, nightLevels;
    // Covers parallel to the level buttons, hidden once their level is open.
    List<Ref<Button>> dayLevelsPanelShower, autumnLevelsPanelShower, snowLevelsPanelShower,
        nightLevelsPanelShower;
    /// Mode titles by mode number.
    List<std::string> modeTexts;
    Ref<Text> ModeTextToShow;
    /// One panel of level buttons per mode.
    List<Ref<GameObject>> levelsBasedOnModes;
    Ref<GameObject> adsLoadingScreen;

    void onEnable() override;
    void onDisable() override;

    void OnLevelcomp();
    void OnLevelButtonClick(int levelToPlay);
    void viewAD();
    void linkOpener(std::string linkToOpen);

    Sequence viewAdOnLevelClick();
};

}  // namespace cb
