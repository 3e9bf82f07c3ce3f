#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/List.h"
#include "platform/ui/Button.h"

namespace cb {

/// Behind every button that pays for watching a video: stores the button's reward code,
/// shows the waiting panel for 2 s and asks the ad service for a rewarded video. Its
/// buttons become interactable for good once network B has a video ready.
class RewardedVideoButton : public Component {
    CB_CLASS(RewardedVideoButton, Component)
public:
    std::string zoneId = "rewardedVideo";
    List<Ref<Button>> rewardedButton;
    Ref<GameObject> WaitForAdpanel;

    void update() override;
    void showRewarded(int rewardedIndex);
    Sequence InteractableFalseButton();
};

}  // namespace cb
