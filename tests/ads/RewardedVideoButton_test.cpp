/*
 * Checks the component behind the free-coins buttons: a press stores the reward code, opens a
 * waiting panel for two seconds of game time and asks the ad service for a video. Separately, its
 * buttons unlock once network B has a video ready. The fixture wires up one such component with a
 * panel and two buttons, which the tests then watch frame by frame.
 */
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/RewardedVideoButton.h"
#include "common/PrefKeys.h"

using namespace cb;

namespace {

class RewardedButton : public cb::testing::AdsFixture {
protected:
    // The owner stays inactive until the panel and buttons are assigned, so the component first
    // becomes active fully wired. The tests reach the same objects through panel and buttons.
    RewardedVideoButton& makeButton() {
        GameObject& o = world.createObject("FreeCoins");
        o.setActive(false);
        auto& rb = o.addComponent<RewardedVideoButton>();
        panel = &world.createObject("WaitForAd");
        panel->setActive(false);
        rb.WaitForAdpanel = panel;
        for (const char* n : {"Coins", "Double"}) {
            auto& b = world.createObject(n).addComponent<Button>();
            // Starts locked, so an interactable button later on can only be the component's doing.
            b.interactable = false;
            rb.rewardedButton.push_back(&b);
            buttons.push_back(&b);
        }
        o.setActive(true);
        return rb;
    }
    bool anyInteractable() const {
        for (Button* b : buttons)
            if (b->interactable) return true;
        return false;
    }
    GameObject* panel = nullptr;
    std::vector<Button*> buttons;
};

TEST_F(RewardedButton, StoresTheCodeAndShowsTheWaitingPanelForTwoSeconds) {
    nets->control("B", "rewardedVideo", "notready");
    AdsScript& ads = makeService([](AdsScript& a) { a.Req_RewardedVideo = true; });
    RewardedVideoButton& rb = makeButton();
    settle();

    rb.showRewarded(3);
    EXPECT_EQ(prefs.getInt(keys::RewardedIndex), 3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(showing(), "A rewarded") << "network B not ready: network A's video";
    step(60);
    rb.showRewarded(5);  // a second press: only the last code counts
    EXPECT_EQ(prefs.getInt(keys::RewardedIndex), 5);
    // The second press came at frame 60. Here 118 frames, about 1.97 s, have passed and the panel
    // is still up; three more make 2.02 s. A wait restarted by the second press would have lasted
    // until about frame 180.
    step(58);
    EXPECT_TRUE(panel->activeSelf());
    step(3);
    EXPECT_FALSE(panel->activeSelf()) << "the first sequence ends the panel";
    EXPECT_TRUE(ads.rewardedAd);
}

TEST_F(RewardedButton, TheWaitCountsGameTime) {
    RewardedVideoButton& rb = makeButton();
    world.time().timeScale = 0.5f;
    rb.showRewarded(0);
    step(200);  // 3.3 s real, 1.7 s of game time
    EXPECT_TRUE(panel->activeSelf());
    // Now 245 frames have run: 4.08 s real, 2.04 s at half speed, just past the two seconds.
    step(45);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(RewardedButton, ButtonsBecomeInteractableForGoodOnceNetworkBIsReady) {
    nets->control("B", "rewardedVideo", "notready");
    makeService();
    makeButton();
    settle();
    EXPECT_FALSE(anyInteractable());
    nets->control("B", "rewardedVideo", "ready");
    step();
    for (Button* b : buttons) EXPECT_TRUE(b->interactable);
    nets->control("B", "rewardedVideo", "notready");
    step(10);
    for (Button* b : buttons) EXPECT_TRUE(b->interactable);
}

TEST_F(RewardedButton, WithNothingLoadedANewVideoIsRequested) {
    // Set before the service exists, so neither network has a video from the beginning and network
    // A's requests go unfilled.
    nets->configure([](AdSettings& s) {
        s.rewardedVideoReady = false;
        s.rewardedFill = false;
    });
    AdsScript& ads = makeService();
    RewardedVideoButton& rb = makeButton();
    settle();
    rb.showRewarded(2);
    EXPECT_EQ(showing(), "none");
    EXPECT_TRUE(ads.rewardedAd);
    // The waiting panel opens even when no video could be shown.
    EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
