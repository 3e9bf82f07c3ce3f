/*
 * Links a reward button to the ad service through the stored reward code: a press saves the code,
 * and the service pays whatever code is stored when the video ends.
 */
#include "ads/RewardedVideoButton.h"

#include "ads/AdsScript.h"
#include "common/PrefKeys.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

namespace cb {

CB_REFLECT(RewardedVideoButton) {
    cls.field("zoneId", &RewardedVideoButton::zoneId);
    cls.field("rewardedButton", &RewardedVideoButton::rewardedButton);
    cls.field("WaitForAdpanel", &RewardedVideoButton::WaitForAdpanel);
    cls.method("showRewarded", &RewardedVideoButton::showRewarded);
}

void RewardedVideoButton::update() {
    if (!AdNetworks::of(world()).b().isReady(zoneId)) return;
    for (auto& b : rewardedButton) b->interactable = true;
}

void RewardedVideoButton::showRewarded(int rewardedIndex) {
    startSequence(InteractableFalseButton());
    // The code must be stored before the show, or the video could pay the previous button's
    // reward.
    prefs().setInt(keys::RewardedIndex, rewardedIndex);
    if (AdsScript::Instance) AdsScript::Instance->ShowRewarded();
}

Sequence RewardedVideoButton::InteractableFalseButton() {
    WaitForAdpanel->setActive(true);
    // The panel goes after 2 s whether or not a video came up.
    co_await wait(2.0);
    WaitForAdpanel->setActive(false);
}

}  // namespace cb
