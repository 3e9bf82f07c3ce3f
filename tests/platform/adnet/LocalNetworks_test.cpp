/*
 * Takes two local ad networks through loading, showing, closing and failing on a clock that the
 * tests move by hand. Both networks share one context, which holds the screen and a worker;
 * advance() moves the two on and lets the worker settle, so results can be checked right after it.
 * Callbacks can arrive on the worker's thread, so the records they make are guarded by a mutex.
 * The last test needs no network and checks how settings are overridden from text.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/adnet/AdNetworks.h"
#include "platform/adnet/LocalInterstitialAd.h"

using namespace cb;

namespace {

// The networks without a world: the test moves their clock by hand.
class LocalNetworks : public ::testing::Test {
protected:
    // The times are set here so that tests can step just short of a limit and then past it: 0.4 s
    // and 0.1 s around a load, 2.9 s and 0.2 s around a video.
    LocalNetworks() {
        AdSettings s;
        s.loadSeconds = 0.5;
        s.videoSeconds = 3;
        s.rewardAfterCloseSeconds = 0.2;
        ctx = std::make_shared<LocalAdContext>(s);
        a = std::make_unique<LocalNetworkA>(ctx);
        b = std::make_shared<LocalNetworkB>(ctx);
    }
    // settle() comes last so that work which has fallen due is done before the caller checks its
    // effects. advance(0) moves no time and only lets work that is already due run, as the tests
    // do after closing or skipping an ad.
    void advance(double s) {
        ctx->screen.tick(s);
        ctx->worker.advance(s);
        ctx->worker.settle();
    }
    // Runs on whichever thread raises the event, hence the lock. The thread's id goes in at the
    // same index as the event, so threads[0] belongs to events[0].
    void note(const std::string& e) {
        std::lock_guard lock(m);
        events.push_back(e);
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so the caller compares a list that no callback can
    // change meanwhile.
    std::vector<std::string> seen() {
        std::lock_guard lock(m);
        return events;
    }

    std::shared_ptr<LocalAdContext> ctx;
    std::unique_ptr<LocalNetworkA> a;
    std::shared_ptr<LocalNetworkB> b;
    std::mutex m;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

TEST_F(LocalNetworks, LoadsTakeTimeAndReportOnTheNetworkThread) {
    auto ad = a->createInterstitial("unit");
    ad->onAdLoaded = [this](auto&, const AdEventArgs&) { note("loaded"); };
    ad->load(AdRequest::plain());
    // 0.4 s falls short of the 0.5 s load, so neither the flag nor the callback may show yet; the
    // 0.1 s below completes it.
    advance(0.4);
    EXPECT_FALSE(ad->isLoaded());
    EXPECT_TRUE(seen().empty());
    advance(0.1);
    EXPECT_TRUE(ad->isLoaded());
    ASSERT_EQ(seen(), std::vector<std::string>{"loaded"});
    EXPECT_NE(threads[0], std::this_thread::get_id());
}

// One row of the table below. For banners the failure text is only a marker that is not empty,
// because that branch has no message to compare.
struct FillCase {
    const char* kind;
    const char* unit;
    bool fill;
    const char* failure;  // the failure message, "" when it loads
};
// GoogleTest finds this overload by argument-dependent lookup and prints a failing case with it
// instead of dumping its bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.kind << " '" << c.unit << "' fill=" << c.fill;
}

class Fill : public LocalNetworks, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, FillsOrFailsWithAMessage) {
    const FillCase c = GetParam();
    // The fill setting is changed before the ad is created and loaded. An empty unit id has to
    // fail even with filling switched on, as three rows of the table expect.
    ctx->configure([&](AdSettings& s) { s.control("A", c.kind, c.fill ? "fill" : "nofill"); });
    // Stays "none" unless the failure callback runs, so a successful load also proves that no
    // failure was reported.
    std::string message = "none";
    auto record = [&](auto&, const AdEventArgs& e) { message = e.message; };
    bool loaded = false;
    if (std::string(c.kind) == "interstitial") {
        auto ad = a->createInterstitial(c.unit);
        ad->onAdFailedToLoad = record;
        ad->load(AdRequest::plain());
        advance(0.5);
        loaded = ad->isLoaded();
    } else if (std::string(c.kind) == "rewarded") {
        auto ad = a->createRewarded(c.unit);
        ad->onAdFailedToLoad = record;
        ad->load(AdRequest::plain());
        advance(0.5);
        loaded = ad->isLoaded();
    } else {
        auto ad = a->createBanner(c.unit, BannerSize, AdPosition::Top);
        ad->load(AdRequest::plain());
        advance(0.5);
        // No callback is attached to the banner; whether it is drawn after the load time is the
        // whole result.
        loaded = ad->visible();
        message = "";
    }
    // *c.failure is the first character of the text. For "" that is the terminating zero, so a
    // load is expected; for "No fill" it is 'N', so none is.
    EXPECT_EQ(loaded, !*c.failure);
    if (std::string(c.kind) != "banner") {
        EXPECT_EQ(message, *c.failure ? c.failure : "none");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Fill,
                         ::testing::Values(FillCase{"interstitial", "unit", true, ""},
                                           FillCase{"interstitial", "unit", false, "No fill"},
                                           FillCase{"interstitial", "", true,
                                                    "Ad unit id is empty"},
                                           FillCase{"rewarded", "unit", true, ""},
                                           FillCase{"rewarded", "unit", false, "No fill"},
                                           FillCase{"rewarded", "", true, "Ad unit id is empty"},
                                           FillCase{"banner", "unit", true, ""},
                                           FillCase{"banner", "unit", false, "never drawn"},
                                           FillCase{"banner", "", true, "never drawn"}));

TEST_F(LocalNetworks, BannersShowOnlyOnceLoadedAndWhileShown) {
    auto banner = a->createBanner("unit", MediumRectangleSize, AdPosition::BottomLeft);
    banner->load(AdRequest::plain());
    // Hiding and showing before the load has ended must not draw the banner, but must leave it
    // wanted, so that it appears by itself at 0.5 s.
    banner->hide();
    banner->show();
    EXPECT_FALSE(banner->visible()) << "not loaded yet";
    advance(0.5);
    EXPECT_TRUE(banner->visible());
    banner->hide();
    EXPECT_FALSE(banner->visible());
    ASSERT_EQ(a->banners().size(), 1u);
    EXPECT_EQ(a->banners()[0]->size(), MediumRectangleSize);
    banner.reset();
    EXPECT_TRUE(a->banners().empty()) << "a dropped banner is no longer drawn";
}

TEST_F(LocalNetworks, RewardedVideoCountsDownAndRewardsAfterItsClose) {
    auto ad = a->createRewarded("unit");
    ad->onAdOpening = [this](auto&, auto&) { note("opening"); };
    ad->onAdClosed = [this](auto&, auto&) { note("closed"); };
    ad->onUserEarnedReward = [this](auto&, const Reward& r) { note("reward " + r.type); };
    ad->load(AdRequest::plain());
    advance(0.5);
    ad->show();
    EXPECT_FALSE(ad->isLoaded()) << "shown once";
    auto on = ctx->screen.showing();
    ASSERT_TRUE(on);
    EXPECT_EQ(on->network + " " + on->kind, "A rewarded");
    EXPECT_FALSE(on->closable);
    // 2.9 s is still inside the 3 s countdown; the next 0.2 s makes 3.1 s, and the ad may be
    // closed.
    advance(2.9);
    EXPECT_FALSE(ctx->screen.showing()->closable);
    advance(0.2);
    EXPECT_TRUE(ctx->screen.showing()->closable) << "the countdown has run out";
    EXPECT_TRUE(ctx->screen.close());
    advance(0);
    EXPECT_EQ(seen(), (std::vector<std::string>{"opening", "closed"}));
    // The reward is due 0.2 s after the close, so it is missing from the check above and comes
    // last in the one below.
    advance(0.2);
    EXPECT_EQ(seen(), (std::vector<std::string>{"opening", "closed", "reward coins"}));
    EXPECT_FALSE(ctx->screen.showing());
}

TEST_F(LocalNetworks, NetworkBPlacementsReadinessSkipAndResults) {
    EXPECT_FALSE(b->isReady()) << "not initialised";
    // Initialising also starts the first load: the network becomes ready 0.5 s later without a
    // separate load call.
    b->initialize("game", true);
    EXPECT_FALSE(b->isReady());
    advance(0.5);
    EXPECT_TRUE(b->isReady());
    EXPECT_TRUE(b->isReady("rewardedVideo"));
    EXPECT_FALSE(b->isReady("other"));

    std::vector<ShowResult> results;
    // Takes the fixture's mutex because a result may be delivered on another thread.
    auto cb = [&](ShowResult r) {
        std::lock_guard lock(m);
        results.push_back(r);
    };
    b->show("rewardedVideo", cb);
    EXPECT_EQ(ctx->screen.showing()->kind, "rewardedVideo");
    EXPECT_FALSE(b->isReady()) << "nothing else while a video plays";
    b->show({}, cb);  // refused: the screen is taken
    EXPECT_TRUE(ctx->screen.skip());
    advance(0);
    // The refused call reports at once while the first video is still playing, so results[0]
    // belongs to the second show() and results[1] to the first.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], ShowResult::Failed);
    EXPECT_EQ(results[1], ShowResult::Skipped);
    EXPECT_FALSE(b->isReady("rewardedVideo")) << "refilling";
    advance(0.5);
    ASSERT_TRUE(b->isReady("rewardedVideo"));
    b->show("rewardedVideo", cb);
    advance(3);  // plays to its end by itself
    EXPECT_FALSE(ctx->screen.showing());
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[2], ShowResult::Finished);

    // Only the default placement is switched off. isReady() without a name asks about that one, so
    // it turns false while "rewardedVideo" stays ready.
    ctx->configure([](AdSettings& s) { s.defaultReady = false; });
    EXPECT_FALSE(b->isReady());
    EXPECT_TRUE(b->isReady("rewardedVideo"));
}

TEST_F(LocalNetworks, NetworkBWithoutAGameHasNothing) {
    // An empty game id leaves the network uninitialised, so even 1 s, twice the load time, brings
    // no ad.
    b->initialize("", false);
    advance(1);
    EXPECT_FALSE(b->isReady());
    EXPECT_FALSE(b->initialized());
}

TEST(AdSettings, OverridesAndControls) {
    AdSettings s;
    EXPECT_TRUE(s.apply("A.banner=nofill,B.default=notready,load=0.25,video=4"));
    EXPECT_FALSE(s.bannerFill);
    EXPECT_FALSE(s.defaultReady);
    EXPECT_DOUBLE_EQ(s.loadSeconds, 0.25);
    EXPECT_DOUBLE_EQ(s.videoSeconds, 4);
    EXPECT_TRUE(s.control("B", "rewardedVideo", "notready"));
    EXPECT_FALSE(s.rewardedVideoReady);
    // Refused pairings, one per row: a readiness word for an ad of A, a fill word for a placement
    // of B, an unknown network, and a kind that A does not have.
    for (auto [n, k, v] : {std::tuple{"A", "banner", "ready"},
                           {"B", "default", "fill"},
                           {"C", "banner", "fill"},
                           {"A", "video", "fill"}})
        EXPECT_FALSE(s.control(n, k, v)) << n << " " << k << " " << v;
    EXPECT_FALSE(s.apply("load=-1"));
    EXPECT_FALSE(s.apply("bogus"));
    EXPECT_TRUE(s.interstitialFill) << "untouched by the failed overrides";
}

}  // namespace
