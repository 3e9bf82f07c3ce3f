#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "ads/AdsFixture.h"
#include "common/PrefKeys.h"

using namespace cb;

namespace {

// Reads and writes what the reward handlers touch, every frame, while the network thread
// delivers callbacks: a handler that skipped the main thread would race with it.
class BusyScreen : public Component {
    CB_CLASS(BusyScreen, Component)
public:
    int frames = 0;
    void update() override {
        ++frames;
        prefs().setInt("ScreenFrames", frames);
        (void)prefs().getInt(keys::TotalCash);
        if (AdsScript::Instance && AdsScript::Instance->rewardedAd)
            (void)AdsScript::Instance->rewardedAd->isLoaded();
    }
};
CB_REFLECT(BusyScreen) {}

using AdThreads = cb::testing::AdsFixture;

TEST_F(AdThreads, CallbacksFromTheNetworkThreadAreHandledOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::mutex m;
    std::vector<std::thread::id> lineThreads;
    world.log().addSink([&](const std::string&) {
        std::lock_guard lock(m);
        lineThreads.push_back(std::this_thread::get_id());
    });
    prefs.setInt(keys::TotalCash, 0);
    prefs.setInt(keys::RewardedIndex, 0);
    world.createObject("Screen").addComponent<BusyScreen>();
    AdsScript& ads = makeService([](AdsScript& a) {
        a.Req_RewardedVideo = true;
        a.Req_BottomLeftBanner = true;
    });
    settle();

    const int rounds = 10;
    for (int i = 0; i < rounds; ++i) {
        // Alternate the networks: A's reward lands after its close, B's result after its end.
        nets->control("B", "rewardedVideo", i % 2 ? "ready" : "notready");
        step(8);
        ads.ShowRewarded();
        ads.ShowInterstitial();  // refused while the video is up; requests a fresh one
        ads.ShowBottomLeftBanner();
        step(3);
        nets->screen().finish();
        nets->screen().close();
        step(12);
        ads.HideBottomLeftBanner();
    }
    EXPECT_EQ(prefs.getInt(keys::TotalCash), 100 * rounds);
    std::lock_guard lock(m);
    ASSERT_FALSE(lineThreads.empty());
    for (auto id : lineThreads) EXPECT_EQ(id, mainThread);
}

}  // namespace
