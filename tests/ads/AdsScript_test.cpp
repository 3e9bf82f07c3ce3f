/*
 * Tests the ad service by itself, in a small world with two local networks that load and play in
 * fractions of a second. The tests set what the networks have to offer, wake a service, let its
 * loads settle, and then call its operations. They judge the result by what is on screen, what was
 * logged and which ad objects the service holds. Tables drive the banner and fallback operations
 * by name through the class registry, which checks the registered names too. The fixture resets
 * the class statics around each test, so one test's Instance does not reach the next.
 */
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/AdsScript.h"
#include "common/PrefKeys.h"
#include "content/GameRewards.h"

using namespace cb;
using cb::testing::AdsFixture;

namespace {

// Calls a method by its registered name. ASSERT_NE leaves this helper before a null pointer could
// be used, but the calling test carries on after the failure.
void call(AdsScript& ads, const std::string& op) {
    const MethodInfo* m = ads.classInfo().findMethod(op);
    ASSERT_NE(m, nullptr) << op;
    m->invoke(ads, {});
}

// --- start --------------------------------------------------------------------------------

using AdsStart = AdsFixture;

TEST_F(AdsStart, TestModeUsesTheTestIdentifiersAndSurvivesSceneLoads) {
    world.registerScene(1, "Menu", [](World&, Scene&) {});
    AdsScript& ads = makeService([](AdsScript& a) {
        // The production identifiers are set too, so the checks below prove that test mode
        // overrides them.
        a.isTest = true;
        a.MainBannerId = "prod-banner";
        a.MainVideoNetworkId = "prod-game";
    });
    const AdSettings s = nets->settings();
    EXPECT_EQ(ads.BannerId, s.testBannerId);
    EXPECT_EQ(ads.InterstitialID, s.testInterstitialId);
    EXPECT_EQ(ads.AppId, s.testAppId);
    EXPECT_EQ(ads.RewardedId, s.testRewardedId);
    EXPECT_EQ(ads.VideoNetworkId, s.testGameId);
    EXPECT_EQ(nets->localB().gameId(), s.testGameId);
    EXPECT_TRUE(nets->localB().testMode());
    EXPECT_EQ(nets->localA().initializeCalls(), 1);
    EXPECT_EQ(AdsScript::Instance.get(), &ads);

    // The interstitial is requested whatever the flags say, and loads after a while.
    ASSERT_TRUE(ads.Interstitial);
    // No frame has run since the service woke, so nothing can have loaded yet. settle() then runs
    // 12 frames of 1/60 s, which is 0.2 s against a load time of 0.1 s.
    EXPECT_FALSE(ads.Interstitial->isLoaded());
    settle();
    EXPECT_TRUE(ads.Interstitial->isLoaded());
    EXPECT_TRUE(logged("HandleAdLoaded event received"));
    EXPECT_FALSE(ads.rewardedAd);  // its flag is off

    world.loadSceneNow(1);
    EXPECT_EQ(AdsScript::Instance.get(), &ads);
    EXPECT_TRUE(ads.gameObject().activeInHierarchy());
}

// Only the video network gets an identifier. The banner and the rewarded video fail without a
// line, so the interstitial's failure is the one entry in the log.
TEST_F(AdsStart, ProductionModeWithEmptyIdentifiersFailsQuietlyExceptTheInterstitial) {
    AdsScript& ads = makeService([](AdsScript& a) {
        a.isTest = false;
        a.MainVideoNetworkId = "prod-game";
        a.Req_TopLeftBanner = true;
        a.Req_RewardedVideo = true;
    });
    EXPECT_EQ(ads.VideoNetworkId, "prod-game");
    EXPECT_FALSE(nets->localB().testMode());
    EXPECT_EQ(ads.BannerId, "");
    world.log().mark();
    settle();
    // The whole list is compared, so a failure line from the banner or the rewarded video would
    // break the test.
    EXPECT_EQ(logSinceMark(),
              std::vector<std::string>{
                  "HandleFailedToReceiveAd event received with message: Ad unit id is empty"});
    ads.ShowTopLeftBanner();
    step();
    // The slot does hold an object, but with nothing loaded a show leaves it invisible.
    EXPECT_FALSE(ads.TopLeftBanner->visible());
    EXPECT_FALSE(ads.rewardedAd->isLoaded());
}

// Marks that the engine woke the object it sits on.
class AwakeProbe : public Component {
    CB_CLASS(AwakeProbe, Component)
public:
    bool woke = false;
    void awake() override { woke = true; }
};
CB_REFLECT(AwakeProbe) {}

// The service moves itself to the persistent scene while its scene is being activated;
// the objects after it must still wake.
TEST_F(AdsStart, ObjectsAfterTheServiceInItsSceneStillWake) {
    world.registerScene(0, "Splash", [](World& w, Scene&) {
        // The order matters: the service is created first, so it leaves the scene while the panel
        // after it has yet to wake.
        w.createObject("AdsManager").addComponent<AdsScript>();
        w.createObject("Panel").addComponent<AwakeProbe>();
    });
    world.loadSceneNow(0);
    ASSERT_TRUE(AdsScript::Instance);
    GameObject* panel = world.find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getComponent<AwakeProbe>()->woke);
}

// A second copy of the service (its scene loaded again) takes over and starts afresh.
TEST_F(AdsStart, ASecondCopyTakesOverTheInstance) {
    AdsScript& first = makeService();
    AdsScript& second = makeService();
    EXPECT_EQ(AdsScript::Instance.get(), &second);
    // The second copy requests an interstitial of its own instead of adopting the first one's, and
    // network A is initialised again, hence the count of 2 below.
    EXPECT_NE(first.Interstitial, second.Interstitial);
    EXPECT_EQ(nets->localA().initializeCalls(), 2);
}

// The copy that takes over hides and lets go of the banners of the one it replaces: nothing
// could hide them any more, and they would stay over every screen.
TEST_F(AdsStart, ASecondCopyHidesTheBannersOfTheFirst) {
    auto withCorners = [](AdsScript& a) {
        a.Req_TopLeftBanner = true;
        a.Req_TopRightBanner = true;
    };
    AdsScript& first = makeService(withCorners);
    settle();
    first.ShowTopLeftBanner();
    first.ShowTopRighttBanner();
    // Counts through the network and not through the services, so a banner still on screen is
    // found even when no service refers to it.
    auto visible = [&] {
        int n = 0;
        for (const auto& b : nets->localA().banners()) n += b->visible();
        return n;
    };
    ASSERT_EQ(visible(), 2);
    // A weak pointer watches the banner without keeping it alive; a shared one here would stop
    // expired() from ever becoming true.
    std::weak_ptr<BannerAd> oldLeft = first.TopLeftBanner;

    AdsScript& second = makeService(withCorners);
    settle();
    EXPECT_EQ(AdsScript::Instance.get(), &second);
    EXPECT_EQ(visible(), 0);
    EXPECT_FALSE(first.TopLeftBanner);
    EXPECT_TRUE(oldLeft.expired()) << "the replaced banner is released";
    second.ShowTopLeftBanner();
    // One banner, the new copy's left corner. Had the first copy's pair come back, the count would
    // be 3.
    EXPECT_EQ(visible(), 1);
}

// --- banner slots -------------------------------------------------------------------------

struct SlotCase {
    const char* slot;
    const char* show;
    const char* hide;
    // A pointer to member lets each row name its own flag, which the test sets with a.*c.flag.
    bool AdsScript::*flag;
    AdSize size;
    AdPosition position;
};
void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << c.slot;
}

class BannerSlots : public AdsFixture, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(BannerSlots, LoadHiddenShowAndHide) {
    const SlotCase c = GetParam();
    // The flag has to be set before the service wakes, because the banners are requested at that
    // point.
    AdsScript& ads = makeService([&](AdsScript& a) { a.*c.flag = true; });
    settle();
    auto banner = ads.bannerSlot(c.slot);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->size(), c.size);
    EXPECT_EQ(banner->position(), c.position);
    EXPECT_FALSE(banner->visible()) << "hidden at load";
    call(ads, c.show);
    EXPECT_TRUE(banner->visible());
    call(ads, c.hide);
    EXPECT_FALSE(banner->visible());
    // Shown once more so that RemoveAllAds has a visible banner to hide; otherwise the next check
    // would pass without it.
    call(ads, c.show);
    ads.RemoveAllAds();
    EXPECT_FALSE(banner->visible());
    // Only that slot was created.
    EXPECT_EQ(nets->localA().banners().size(), 1u);
}

TEST_P(BannerSlots, FlagOffShowAndHideDoNothing) {
    const SlotCase c = GetParam();
    // The smart banner's flag is cleared by hand, so the empty banner list below does not depend
    // on its default.
    AdsScript& ads = makeService([](AdsScript& a) { a.Req_SmartBanner = false; });
    settle();
    // An unrequested slot is null. Show and hide must accept that, and show must not create the
    // banner on demand, not even at the second call.
    EXPECT_FALSE(ads.bannerSlot(c.slot));
    call(ads, c.show);
    call(ads, c.hide);
    call(ads, c.show);
    EXPECT_TRUE(nets->localA().banners().empty());
    EXPECT_TRUE(world.log().captured().size() == 1u) << "only the interstitial's load line";
}

// The operation names are spelled as they are registered, including "Rightt" and "Centert",
// because call() needs an exact match. SmartBanner and TopCenterBanner share size and position, so
// the flag and the names are what tell those two rows apart.
INSTANTIATE_TEST_SUITE_P(
    AllSlots, BannerSlots,
    ::testing::Values(
        SlotCase{"SmartBanner", "ShowSmartBanner", "HideSmartBanner", &AdsScript::Req_SmartBanner,
                 BannerSize, AdPosition::Top},
        SlotCase{"TopLeftBanner", "ShowTopLeftBanner", "HideTopLeftBanner",
                 &AdsScript::Req_TopLeftBanner, BannerSize, AdPosition::TopLeft},
        SlotCase{"TopRightBanner", "ShowTopRighttBanner", "HideTopRightBanner",
                 &AdsScript::Req_TopRightBanner, BannerSize, AdPosition::TopRight},
        SlotCase{"TopCenterBanner", "ShowTopCentertBanner", "HideTopCenterBanner",
                 &AdsScript::Req_TopCenterBanner, BannerSize, AdPosition::Top},
        SlotCase{"BottomLeftBanner", "ShowBottomLeftBanner", "HideBottomLeftBanner",
                 &AdsScript::Req_BottomLeftBanner, BannerSize, AdPosition::BottomLeft},
        SlotCase{"BottomRightBanner", "ShowBottomRighttBanner", "HideBottomRightBanner",
                 &AdsScript::Req_BottomRightBanner, BannerSize, AdPosition::BottomRight},
        SlotCase{"BottomCenterBanner", "ShowBottomCentertBanner", "HideBottomCenterBanner",
                 &AdsScript::Req_BottomCenterBanner, BannerSize, AdPosition::Bottom},
        SlotCase{"TopLeftLargeBanner", "ShowTopLeftLargeBanner", "HideTopLeftLargeBanner",
                 &AdsScript::Req_TopLeftLargeBanner, MediumRectangleSize, AdPosition::TopLeft},
        SlotCase{"TopRightLargeBanner", "ShowTopRightLargeBanner", "HideTopRightLargeBanner",
                 &AdsScript::Req_TopRightLargeBanner, MediumRectangleSize, AdPosition::TopRight},
        SlotCase{"BottomLeftLargeBanner", "ShowBottomLeftLargeBanner", "HideBottomLeftLargeBanner",
                 &AdsScript::Req_BottomLeftLargeBanner, MediumRectangleSize,
                 AdPosition::BottomLeft},
        SlotCase{"BottomRightLargeBanner", "ShowBottomRightLargeBanner",
                 "HideBottomRightLargeBanner", &AdsScript::Req_BottomRightLargeBanner,
                 MediumRectangleSize, AdPosition::BottomRight}),
    [](const auto& info) { return std::string(info.param.slot); });

// --- interstitial-type shows and their fallbacks ------------------------------------------

struct FallbackCase {
    const char* op;
    bool aLoaded;
    bool bReady;
    const char* shows;  // what is on screen afterwards
    // Judged by whether the Interstitial field holds another object after the call, not by whether
    // that object loads.
    bool requests;      // a new interstitial object was requested
};
void PrintTo(const FallbackCase& c, std::ostream* os) {
    *os << c.op << " A=" << c.aLoaded << " B=" << c.bReady;
}

class Fallbacks : public AdsFixture, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(Fallbacks, WhichNetworkShows) {
    const FallbackCase c = GetParam();
    // Configured before the service exists, because it requests its first interstitial on waking
    // and the fill setting decides that load.
    nets->configure([&](AdSettings& s) {
        s.interstitialFill = c.aLoaded;
        s.defaultReady = c.bReady;
    });
    AdsScript& ads = makeService();
    settle();
    // Confirms the starting state, so that a mismatch further down points to the operation and not
    // to the set-up.
    ASSERT_EQ(ads.Interstitial->isLoaded(), c.aLoaded);
    ASSERT_EQ(nets->b().isReady(), c.bReady);
    auto before = ads.Interstitial;
    call(ads, c.op);
    EXPECT_EQ(showing(), c.shows);
    EXPECT_EQ(ads.Interstitial != before, c.requests);
}

std::vector<FallbackCase> fallbackCases() {
    std::vector<FallbackCase> out;
    // op, (A,B) = (1,1) (1,0) (0,1) (0,0)
    struct Row {
        const char* op;
        const char* shows[4];
        bool requests[4];
    };
    // The columns show which network each operation prefers. LevelComplete and LevelFail take A
    // first and fall back to B without a request, while GamePlay takes B first. GamePlay1 shows
    // the same as LevelComplete but requests in all four states. ShowInterstitial never turns to
    // B, and LevelPause never turns to A.
    const Row rows[] = {
        {"ShowInterstitial",
         {"A interstitial", "A interstitial", "none", "none"},
         {true, true, true, true}},
        {"LevelComplete",
         {"A interstitial", "A interstitial", "B default", "none"},
         {true, true, false, true}},
        {"LevelFail",
         {"A interstitial", "A interstitial", "B default", "none"},
         {true, true, false, true}},
        {"GamePlay",
         {"B default", "A interstitial", "B default", "none"},
         {false, true, false, true}},
        {"GamePlay1",
         {"A interstitial", "A interstitial", "B default", "none"},
         {true, true, true, true}},
        {"LevelPause", {"B default", "none", "B default", "none"}, {false, false, false, false}},
    };
    // The column index encodes the pair: i < 2 means A is loaded and an even i means B is ready.
    // So i = 1 is (1,0) and i = 2 is (0,1), and the six rows give 24 cases.
    for (const Row& r : rows)
        for (int i = 0; i < 4; ++i)
            out.push_back({r.op, i < 2, i % 2 == 0, r.shows[i], r.requests[i]});
    return out;
}

INSTANTIATE_TEST_SUITE_P(AllOperations, Fallbacks, ::testing::ValuesIn(fallbackCases()),
                         [](const auto& info) {
                             // Joins the operation and both states into a unique test name, such
                             // as GamePlay_ALoaded_BNone.
                             return std::string(info.param.op) +
                                    (info.param.aLoaded ? "_ALoaded" : "_ANone") +
                                    (info.param.bReady ? "_BReady" : "_BNone");
                         });

TEST_F(AdsFixture, InterstitialEventsAreLoggedAndNotRetried) {
    nets->configure([](AdSettings& s) { s.defaultReady = false; });
    AdsScript& ads = makeService();
    settle();
    // Marked after settle(), so the load line of the first interstitial is left out of the
    // comparison.
    world.log().mark();
    ads.ShowInterstitial();
    settle();
    ASSERT_EQ(showing(), "A interstitial");
    nets->screen().close();
    settle();
    // The load line falls between opening and closing because the show requests the next
    // interstitial at once, and that one loads while the first is still on screen.
    EXPECT_EQ(logSinceMark(), (std::vector<std::string>{"HandleAdOpened event received",
                                                        "HandleAdLoaded event received",
                                                        "HandleAdClosed event received"}));
    EXPECT_EQ(showing(), "none");

    // A failed load is logged with the network's message and left alone.
    nets->control("A", "interstitial", "nofill");
    world.log().mark();
    ads.RequestInterstitial();
    settle();
    // 60 more frames are a full second, ten times the load time, so a retry would show up as a
    // second failure line.
    step(60);
    EXPECT_EQ(logSinceMark(), std::vector<std::string>{
                                  "HandleFailedToReceiveAd event received with message: No fill"});

    // Destroyed: the field keeps the object, which no longer reports loaded.
    nets->control("A", "interstitial", "fill");
    // The network fills again before this request, so there is a loaded ad to destroy and the last
    // check can tell the difference.
    ads.RequestInterstitial();
    settle();
    auto destroyed = ads.Interstitial;
    ads.DestroyInterstitial();
    EXPECT_EQ(ads.Interstitial, destroyed);
    EXPECT_FALSE(ads.Interstitial->isLoaded());
}

// --- rewarded videos ----------------------------------------------------------------------

// The ad service in the menu: no gameplay controller, no fuel gauge.
class Rewards : public AdsFixture {
protected:
    // A total above zero, so that a wrong deduction would show as well as a wrong payment.
    Rewards() { prefs.setInt(keys::TotalCash, 1000); }
    int cash() { return prefs.getInt(keys::TotalCash); }

    // Plays a rewarded video to its end through one network.
    void watch(AdsScript& ads, char network) {
        ads.ShowRewarded();
        step();
        ASSERT_EQ(showing(), network == 'A' ? "A rewarded" : "B rewardedVideo");
        nets->screen().finish();
        // Network A holds its reward back until the screen is closed; for B the end of the video
        // is enough.
        if (network == 'A') nets->screen().close();
        settle();
    }

    AdsScript& makeRewardedService(char network) {
        // Decides which network ShowRewarded will use. With B not ready it falls to A, whose video
        // was requested when the service woke and has loaded by the end of settle().
        nets->control("B", "rewardedVideo", network == 'B' ? "ready" : "notready");
        AdsScript& ads = makeService([](AdsScript& a) { a.Req_RewardedVideo = true; });
        settle();
        return ads;
    }
};

TEST_F(Rewards, SkippedOrAbandonedVideosPayNothing) {
    prefs.setInt(keys::RewardedIndex, 0);
    AdsScript& ads = makeRewardedService('B');
    ads.ShowRewarded();
    step();
    ASSERT_EQ(showing(), "B rewardedVideo");
    EXPECT_TRUE(nets->screen().skip());
    settle();
    EXPECT_EQ(cash(), 1000);

    // Network A's video closed before its end.
    nets->control("B", "rewardedVideo", "notready");
    // The same call now shows network A's video, since B is no longer ready.
    ads.ShowRewarded();
    step();
    ASSERT_EQ(showing(), "A rewarded");
    EXPECT_FALSE(nets->screen().skip()) << "network A's video has no skip";
    // Closed without finish(), so the closed event is logged but the reward line must not follow
    // it.
    nets->screen().close();
    settle();
    EXPECT_EQ(cash(), 1000);
    EXPECT_TRUE(logged("HandleRewardedAdClosed event received"));
    EXPECT_FALSE(logged("User rewarded with:"));
    EXPECT_TRUE(ads.rewardedAd->isLoaded()) << "a new video was requested on close";
}

TEST_F(Rewards, RewardsWithoutTheirTargetPayNothing) {
    // The menu scene: no gameplay controller, no fuel gauge.
    AdsScript& ads = makeRewardedService('B');
    // A real rewards object is supplied, so what holds the payment back is the absent controller
    // and tank, not an absent handler.
    ads.rewards = std::make_shared<GameRewards>();
    for (int code = 1; code <= 6; ++code) {
        prefs.setInt(keys::RewardedIndex, code);
        watch(ads, 'B');
    }
    EXPECT_EQ(cash(), 1000);
    EXPECT_FALSE(logged("Life Given After Level Failed"));
    EXPECT_FALSE(logged("fuel is refilled"));

    // Through network A the closing lines still come and a new video is requested.
    nets->control("B", "rewardedVideo", "notready");
    prefs.setInt(keys::RewardedIndex, 3);
    // Kept for the comparison at the end: after the video is closed the field must hold a
    // different, newly requested object.
    auto before = ads.rewardedAd;
    watch(ads, 'A');
    EXPECT_FALSE(logged("fuel is refilled"));
    EXPECT_TRUE(logged("User rewarded with:"));
    EXPECT_NE(ads.rewardedAd, before);
}

TEST_F(Rewards, RewardedShowsWithNothingLoadedRequestAndShowNothing) {
    // Neither network has a video to offer: B reports not ready and A's loads come back unfilled.
    nets->configure([](AdSettings& s) {
        s.rewardedVideoReady = false;
        s.rewardedFill = false;
    });
    // The rewarded flag is left alone here, so the service starts with no rewarded video at all,
    // as the ASSERT below confirms.
    AdsScript& ads = makeService();
    settle();
    ASSERT_FALSE(ads.rewardedAd);
    for (const char* op : {"ShowRewarded", "ShowRewardedVideo", "UserOptToWatchAd"}) {
        // Null on the first pass and the previous operation's object on the later ones, so each of
        // the three operations has to make a request of its own.
        auto before = ads.rewardedAd;
        call(ads, op);
        step();
        EXPECT_EQ(showing(), "none") << op;
        EXPECT_TRUE(ads.rewardedAd) << op;
        EXPECT_NE(ads.rewardedAd, before) << op;
    }
    settle();
    EXPECT_FALSE(logged("HandleRewardedAdLoaded event received")) << "no failure handler, no line";
}

}  // namespace
