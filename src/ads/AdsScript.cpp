/*
 * Loads, shows and hides banners, interstitials and rewarded videos through two ad networks, and
 * pays out the reward for a watched video. On waking, the component takes over as the shared
 * instance, chooses its ad ids and only then requests ads, since the requests read those ids.
 * Banners share one table of slots, which the many small request, show and hide methods go
 * through. Network A's events and network B's rewarded result are posted to the main thread, and
 * rewards from either network end in payReward(), where a stored preference decides what is paid.
 */
#include "ads/AdsScript.h"

#include <sstream>

#include "common/Coins.h"
#include "common/PrefKeys.h"
#include "platform/adnet/AdNetworks.h"
#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

namespace cb {

namespace {
// Network B placement of the rewarded videos.
constexpr const char* RewardedPlacement = "rewardedVideo";
}  // namespace

// Names the component that woke last. It is registered with the class below, together with the
// function that clears it.
Ref<AdsScript> AdsScript::Instance;
void AdsScript::resetStatics() {
    Instance.reset();
}

// The strings repeat the member names letter for letter, odd spellings included. Renaming a member
// does not change its string, so the two have to be kept in step by hand.
CB_REFLECT(AdsScript) {
    cls.staticField("Instance", &AdsScript::Instance);
    cls.field("isTest", &AdsScript::isTest);
    cls.field("Req_SmartBanner", &AdsScript::Req_SmartBanner);
    cls.field("Req_TopLeftBanner", &AdsScript::Req_TopLeftBanner);
    cls.field("Req_TopRightBanner", &AdsScript::Req_TopRightBanner);
    cls.field("Req_TopRightLargeBanner", &AdsScript::Req_TopRightLargeBanner);
    cls.field("Req_TopCenterBanner", &AdsScript::Req_TopCenterBanner);
    cls.field("Req_BottomLeftBanner", &AdsScript::Req_BottomLeftBanner);
    cls.field("Req_BottomLeftLargeBanner", &AdsScript::Req_BottomLeftLargeBanner);
    cls.field("Req_BottomRightBanner", &AdsScript::Req_BottomRightBanner);
    cls.field("Req_BottomRightLargeBanner", &AdsScript::Req_BottomRightLargeBanner);
    cls.field("Req_BottomCenterBanner", &AdsScript::Req_BottomCenterBanner);
    cls.field("Req_TopLeftLargeBanner", &AdsScript::Req_TopLeftLargeBanner);
    cls.field("Req_RewardedVideo", &AdsScript::Req_RewardedVideo);
    cls.field("AppId", &AdsScript::AppId);
    cls.field("BannerId", &AdsScript::BannerId);
    cls.field("InterstitialID", &AdsScript::InterstitialID);
    cls.field("RewardedId", &AdsScript::RewardedId);
    cls.field("VideoNetworkId", &AdsScript::VideoNetworkId);
    cls.field("MainAppId", &AdsScript::MainAppId);
    cls.field("MainBannerId", &AdsScript::MainBannerId);
    cls.field("MainInterstitialID", &AdsScript::MainInterstitialID);
    cls.field("MainVideoNetworkId", &AdsScript::MainVideoNetworkId);
    cls.field("MainRewardedId", &AdsScript::MainRewardedId);
    cls.field("SmartBanner", &AdsScript::SmartBanner);
    cls.field("TopLeftBanner", &AdsScript::TopLeftBanner);
    cls.field("TopRightBanner", &AdsScript::TopRightBanner);
    cls.field("TopRightLargeBanner", &AdsScript::TopRightLargeBanner);
    cls.field("TopCenterBanner", &AdsScript::TopCenterBanner);
    cls.field("BottomLeftBanner", &AdsScript::BottomLeftBanner);
    cls.field("BottomLeftLargeBanner", &AdsScript::BottomLeftLargeBanner);
    cls.field("BottomRightBanner", &AdsScript::BottomRightBanner);
    cls.field("BottomRightLargeBanner", &AdsScript::BottomRightLargeBanner);
    cls.field("BottomCenterBanner", &AdsScript::BottomCenterBanner);
    cls.field("TopLeftLargeBanner", &AdsScript::TopLeftLargeBanner);
    cls.field("Interstitial", &AdsScript::Interstitial);
    cls.field("rewardedAd", &AdsScript::rewardedAd);

    cls.method("LoadAllAds", &AdsScript::LoadAllAds);
    cls.method("RequestSmartBanner", &AdsScript::RequestSmartBanner);
    cls.method("RequestTopLeftBanner", &AdsScript::RequestTopLeftBanner);
    cls.method("RequestTopRightBanner", &AdsScript::RequestTopRightBanner);
    cls.method("RequestTopCenterBanner", &AdsScript::RequestTopCenterBanner);
    cls.method("RequestBottomLeftBanner", &AdsScript::RequestBottomLeftBanner);
    cls.method("RequestBottomRightBanner", &AdsScript::RequestBottomRightBanner);
    cls.method("RequestBottomCenterBanner", &AdsScript::RequestBottomCenterBanner);
    cls.method("RequestTopLeftLargeBanner", &AdsScript::RequestTopLeftLargeBanner);
    cls.method("RequestTopRightLargeBanner", &AdsScript::RequestTopRightLargeBanner);
    cls.method("RequestBottomLeftLargeBanner", &AdsScript::RequestBottomLeftLargeBanner);
    cls.method("RequestBottomRightLargeBanner", &AdsScript::RequestBottomRightLargeBanner);
    cls.method("ShowSmartBanner", &AdsScript::ShowSmartBanner);
    cls.method("HideSmartBanner", &AdsScript::HideSmartBanner);
    cls.method("ShowTopLeftBanner", &AdsScript::ShowTopLeftBanner);
    cls.method("HideTopLeftBanner", &AdsScript::HideTopLeftBanner);
    cls.method("ShowTopRighttBanner", &AdsScript::ShowTopRighttBanner);
    cls.method("HideTopRightBanner", &AdsScript::HideTopRightBanner);
    cls.method("ShowTopCentertBanner", &AdsScript::ShowTopCentertBanner);
    cls.method("HideTopCenterBanner", &AdsScript::HideTopCenterBanner);
    cls.method("ShowBottomLeftBanner", &AdsScript::ShowBottomLeftBanner);
    cls.method("HideBottomLeftBanner", &AdsScript::HideBottomLeftBanner);
    cls.method("ShowBottomRighttBanner", &AdsScript::ShowBottomRighttBanner);
    cls.method("HideBottomRightBanner", &AdsScript::HideBottomRightBanner);
    cls.method("ShowBottomCentertBanner", &AdsScript::ShowBottomCentertBanner);
    cls.method("HideBottomCenterBanner", &AdsScript::HideBottomCenterBanner);
    cls.method("ShowTopLeftLargeBanner", &AdsScript::ShowTopLeftLargeBanner);
    cls.method("HideTopLeftLargeBanner", &AdsScript::HideTopLeftLargeBanner);
    cls.method("ShowTopRightLargeBanner", &AdsScript::ShowTopRightLargeBanner);
    cls.method("HideTopRightLargeBanner", &AdsScript::HideTopRightLargeBanner);
    cls.method("ShowBottomLeftLargeBanner", &AdsScript::ShowBottomLeftLargeBanner);
    cls.method("HideBottomLeftLargeBanner", &AdsScript::HideBottomLeftLargeBanner);
    cls.method("ShowBottomRightLargeBanner", &AdsScript::ShowBottomRightLargeBanner);
    cls.method("HideBottomRightLargeBanner", &AdsScript::HideBottomRightLargeBanner);
    cls.method("RequestInterstitial", &AdsScript::RequestInterstitial);
    cls.method("RequestRewardedVideo", &AdsScript::RequestRewardedVideo);
    cls.method("ShowInterstitial", &AdsScript::ShowInterstitial);
    cls.method("GamePlay", &AdsScript::GamePlay);
    cls.method("GamePlay1", &AdsScript::GamePlay1);
    cls.method("ShowRewarded", &AdsScript::ShowRewarded);
    cls.method("LevelComplete", &AdsScript::LevelComplete);
    cls.method("LevelFail", &AdsScript::LevelFail);
    cls.method("LevelPause", &AdsScript::LevelPause);
    cls.method("ShowRewardedVideo", &AdsScript::ShowRewardedVideo);
    cls.method("UserOptToWatchAd", &AdsScript::UserOptToWatchAd);
    cls.method("DestroyInterstitial", &AdsScript::DestroyInterstitial);
    cls.method("RemoveAllAds", &AdsScript::RemoveAllAds);
    // Lets a reset of all statics clear Instance as well, so it does not carry over from one world
    // to the next.
    cls.resetStatics(&AdsScript::resetStatics);
}

// Looked up through the world on each call, so no reference to a network is stored in the
// component.
NetworkA& AdsScript::networkA() {
    return AdNetworks::of(world()).a();
}
NetworkB& AdsScript::networkB() {
    return AdNetworks::of(world()).b();
}

// Turns a member function into a callback for a network A event. The callback only queues a task;
// the handler runs when the main thread works through its queue, and if the component is gone by
// then the event is dropped.
template <class Ad, class Args>
auto AdsScript::onMainThread(void (AdsScript::*handler)(std::shared_ptr<Ad>, Args)) {
    // Runs on the network's thread: only the queue is touched there. The service is held
    // weakly and looked up again on the main thread.
    World* w = &world();
    Ref<AdsScript> self(this);
    return [w, self, handler](const std::shared_ptr<Ad>& sender, const Args& args) {
        // Sender and arguments are captured by copy because the references end with the callback.
        // The copied shared pointer also keeps the ad alive until its handler has run, even if its
        // slot holds a newer ad by then. The world is a plain pointer, so it has to outlive the
        // callbacks.
        w->mainThread().post([self, handler, sender, args] {
            if (AdsScript* s = self.get()) (s->*handler)(sender, args);
        });
    };
}

// --- start --------------------------------------------------------------------------------

void AdsScript::awake() {
    // The copy this one replaces lives on, but nothing reaches its banners any more: hidden
    // now, they would stay over every screen.
    if (AdsScript* old = Instance.get(); old && old != this) old->releaseBanners();
    // Has to follow the check above, which needs Instance to still name the earlier component.
    Instance = this;
    world().dontDestroyOnLoad(gameObject());

    // Both branches overwrite all five working ids, so values set on them beforehand are lost.
    // Real ids belong in the Main fields; test ids come from the ad settings.
    if (isTest) {
        const AdSettings s = AdNetworks::of(world()).settings();
        BannerId = s.testBannerId;
        InterstitialID = s.testInterstitialId;
        AppId = s.testAppId;
        RewardedId = s.testRewardedId;
        VideoNetworkId = s.testGameId;
    } else {
        AppId = MainAppId;
        BannerId = MainBannerId;
        InterstitialID = MainInterstitialID;
        RewardedId = MainRewardedId;
        VideoNetworkId = MainVideoNetworkId;
    }

    // The completion callback is empty: the requests in LoadAllAds() go out at once and do not
    // wait for it.
    networkA().initialize([] {});
    LoadAllAds();
    networkB().initialize(VideoNetworkId, isTest);
}

// Requests the banners whose Req flag is set and, behind its own flag, the rewarded video. The
// interstitial has no flag and is requested each time. A second call replaces the ads already
// held.
void AdsScript::LoadAllAds() {
    // The table has room for Banner::Count rows. A new Banner value without a row would still
    // compile, but its member pointers would be null and this loop would follow them, so the enum
    // and the table must grow together.
    for (const BannerSlot& b : kBannerSlots)
        if (this->*b.wanted) requestBanner(b);
    if (Req_RewardedVideo) RequestRewardedVideo();
    RequestInterstitial();
}

// --- banners ------------------------------------------------------------------------------

// clang-format off
const std::array<AdsScript::BannerSlot, static_cast<std::size_t>(AdsScript::Banner::Count)>
AdsScript::kBannerSlots{{
    {"SmartBanner", &AdsScript::SmartBanner, &AdsScript::Req_SmartBanner, false, AdPosition::Top},
    {"TopLeftBanner", &AdsScript::TopLeftBanner, &AdsScript::Req_TopLeftBanner, false, AdPosition::TopLeft},
    {"TopRightBanner", &AdsScript::TopRightBanner, &AdsScript::Req_TopRightBanner, false, AdPosition::TopRight},
    {"TopCenterBanner", &AdsScript::TopCenterBanner, &AdsScript::Req_TopCenterBanner, false, AdPosition::Top},
    {"BottomLeftBanner", &AdsScript::BottomLeftBanner, &AdsScript::Req_BottomLeftBanner, false, AdPosition::BottomLeft},
    {"BottomRightBanner", &AdsScript::BottomRightBanner, &AdsScript::Req_BottomRightBanner, false, AdPosition::BottomRight},
    {"BottomCenterBanner", &AdsScript::BottomCenterBanner, &AdsScript::Req_BottomCenterBanner, false, AdPosition::Bottom},
    {"TopLeftLargeBanner", &AdsScript::TopLeftLargeBanner, &AdsScript::Req_TopLeftLargeBanner, true, AdPosition::TopLeft},
    {"TopRightLargeBanner", &AdsScript::TopRightLargeBanner, &AdsScript::Req_TopRightLargeBanner, true, AdPosition::TopRight},
    {"BottomLeftLargeBanner", &AdsScript::BottomLeftLargeBanner, &AdsScript::Req_BottomLeftLargeBanner, true, AdPosition::BottomLeft},
    {"BottomRightLargeBanner", &AdsScript::BottomRightLargeBanner, &AdsScript::Req_BottomRightLargeBanner, true, AdPosition::BottomRight},
}};
// clang-format on

void AdsScript::requestBanner(const BannerSlot& b) {
    // The earlier banner of the slot is dropped, not destroyed.
    std::shared_ptr<BannerAd>& ad = this->*b.ad;
    // All slots use the same banner id and differ only in size and position. The small and the
    // large top left banner, for example, share a corner, and nothing here hides one when the
    // other is shown.
    ad = networkA().createBanner(BannerId, b.large ? MediumRectangleSize : BannerSize, b.position);
    ad->load(AdRequest::plain());
    // A requested banner stays out of sight until a Show method asks for it.
    ad->hide();
}
// Does nothing for a slot that was never requested or has been released; showing does not request
// a banner.
void AdsScript::showBanner(const BannerSlot& b) {
    if (const auto& ad = this->*b.ad) ad->show();
}
// The ad stays in its slot, so it can be shown again without a new request.
void AdsScript::hideBanner(const BannerSlot& b) {
    if (const auto& ad = this->*b.ad) ad->hide();
}

// clang-format off
void AdsScript::RequestSmartBanner() { requestBanner(slot(Banner::Smart)); }
// These one-line methods give each slot's operations a name of their own for the registration
// above; the behaviour lies in the three helpers.
void AdsScript::RequestTopLeftBanner() { requestBanner(slot(Banner::TopLeft)); }
void AdsScript::RequestTopRightBanner() { requestBanner(slot(Banner::TopRight)); }
void AdsScript::RequestTopCenterBanner() { requestBanner(slot(Banner::TopCenter)); }
void AdsScript::RequestBottomLeftBanner() { requestBanner(slot(Banner::BottomLeft)); }
void AdsScript::RequestBottomRightBanner() { requestBanner(slot(Banner::BottomRight)); }
void AdsScript::RequestBottomCenterBanner() { requestBanner(slot(Banner::BottomCenter)); }
void AdsScript::RequestTopLeftLargeBanner() { requestBanner(slot(Banner::TopLeftLarge)); }
void AdsScript::RequestTopRightLargeBanner() { requestBanner(slot(Banner::TopRightLarge)); }
void AdsScript::RequestBottomLeftLargeBanner() { requestBanner(slot(Banner::BottomLeftLarge)); }
void AdsScript::RequestBottomRightLargeBanner() { requestBanner(slot(Banner::BottomRightLarge)); }
void AdsScript::ShowSmartBanner() { showBanner(slot(Banner::Smart)); }
void AdsScript::HideSmartBanner() { hideBanner(slot(Banner::Smart)); }
void AdsScript::ShowTopLeftBanner() { showBanner(slot(Banner::TopLeft)); }
void AdsScript::HideTopLeftBanner() { hideBanner(slot(Banner::TopLeft)); }
// The doubled t is part of the registered name too, so a call by name has to use this spelling.
void AdsScript::ShowTopRighttBanner() { showBanner(slot(Banner::TopRight)); }
void AdsScript::HideTopRightBanner() { hideBanner(slot(Banner::TopRight)); }
void AdsScript::ShowTopCentertBanner() { showBanner(slot(Banner::TopCenter)); }
void AdsScript::HideTopCenterBanner() { hideBanner(slot(Banner::TopCenter)); }
void AdsScript::ShowBottomLeftBanner() { showBanner(slot(Banner::BottomLeft)); }
void AdsScript::HideBottomLeftBanner() { hideBanner(slot(Banner::BottomLeft)); }
void AdsScript::ShowBottomRighttBanner() { showBanner(slot(Banner::BottomRight)); }
void AdsScript::HideBottomRightBanner() { hideBanner(slot(Banner::BottomRight)); }
void AdsScript::ShowBottomCentertBanner() { showBanner(slot(Banner::BottomCenter)); }
void AdsScript::HideBottomCenterBanner() { hideBanner(slot(Banner::BottomCenter)); }
void AdsScript::ShowTopLeftLargeBanner() { showBanner(slot(Banner::TopLeftLarge)); }
void AdsScript::HideTopLeftLargeBanner() { hideBanner(slot(Banner::TopLeftLarge)); }
void AdsScript::ShowTopRightLargeBanner() { showBanner(slot(Banner::TopRightLarge)); }
void AdsScript::HideTopRightLargeBanner() { hideBanner(slot(Banner::TopRightLarge)); }
void AdsScript::ShowBottomLeftLargeBanner() { showBanner(slot(Banner::BottomLeftLarge)); }
void AdsScript::HideBottomLeftLargeBanner() { hideBanner(slot(Banner::BottomLeftLarge)); }
void AdsScript::ShowBottomRightLargeBanner() { showBanner(slot(Banner::BottomRightLarge)); }
void AdsScript::HideBottomRightLargeBanner() { hideBanner(slot(Banner::BottomRightLarge)); }
// clang-format on

void AdsScript::RemoveAllAds() {
    // Hides the banners but leaves them in their slots, so a later Show call brings them back. The
    // interstitial and the rewarded video are not touched.
    for (const BannerSlot& b : kBannerSlots) hideBanner(b);
}

// Gives the banners up for good, which awake() needs for the component it replaces. The slots end
// up empty, so later show and hide calls do nothing, as does a second release.
void AdsScript::releaseBanners() {
    for (const BannerSlot& b : kBannerSlots) {
        std::shared_ptr<BannerAd>& ad = this->*b.ad;
        if (!ad) continue;
        ad->hide();
        ad->destroy();
        // The reference is to the member itself, so this empties the slot and not a local copy.
        ad.reset();
    }
}

// Finds a banner by its name in the table, matched exactly. Null means either an unknown name or a
// slot with no banner at the moment; the caller can't tell which.
std::shared_ptr<BannerAd> AdsScript::bannerSlot(std::string_view name) const {
    for (const BannerSlot& b : kBannerSlots)
        if (name == b.name) return this->*b.ad;
    return nullptr;
}

// --- interstitial -------------------------------------------------------------------------

void AdsScript::RequestInterstitial() {
    // Replaces the ad held so far, even one that is loaded but not yet shown.
    Interstitial = networkA().createInterstitial(InterstitialID);
    // The handlers are attached before load(), so no event of the load can arrive without one.
    Interstitial->onAdLoaded = onMainThread(&AdsScript::HandleOnAdLoaded);
    Interstitial->onAdFailedToLoad = onMainThread(&AdsScript::HandleOnAdFailedToLoad);
    Interstitial->onAdOpening = onMainThread(&AdsScript::HandleOnAdOpened);
    Interstitial->onAdClosed = onMainThread(&AdsScript::HandleOnAdClosed);
    Interstitial->onAdLeavingApplication = onMainThread(&AdsScript::HandleOnAdLeavingApplication);
    Interstitial->load(AdRequest::plain());
}

void AdsScript::HandleOnAdLoaded(std::shared_ptr<InterstitialAd>, AdEventArgs) {
    log("HandleAdLoaded event received");
}
// A failure is logged and not retried here. The next attempt comes when one of the show methods
// reaches RequestInterstitial() again.
void AdsScript::HandleOnAdFailedToLoad(std::shared_ptr<InterstitialAd>, AdEventArgs args) {
    log("HandleFailedToReceiveAd event received with message: " + args.message);
}
void AdsScript::HandleOnAdOpened(std::shared_ptr<InterstitialAd>, AdEventArgs) {
    log("HandleAdOpened event received");
}
// Nothing is requested on closing, because the methods that show an interstitial ask for its
// successor right after show(). The rewarded video works the other way round.
void AdsScript::HandleOnAdClosed(std::shared_ptr<InterstitialAd>, AdEventArgs) {
    log("HandleAdClosed event received");
}
void AdsScript::HandleOnAdLeavingApplication(std::shared_ptr<InterstitialAd>, AdEventArgs) {
    log("HandleAdLeavingApplication event received");
}

// False both while an ad is loading and when none has been requested, so callers need no null
// check of their own.
bool AdsScript::interstitialLoaded() const {
    return Interstitial && Interstitial->isLoaded();
}

// The destroyed ad stays in the member until the next RequestInterstitial() puts a new one there.
void AdsScript::DestroyInterstitial() {
    if (Interstitial) Interstitial->destroy();
}

// --- interstitial-type shows --------------------------------------------------------------

void AdsScript::ShowInterstitial() {
    if (interstitialLoaded()) Interstitial->show();
    // Runs whether or not an ad was shown: a shown one needs a successor, and one that was not
    // loaded is replaced by a fresh attempt.
    RequestInterstitial();
}

// Tries network A's interstitial first, then a network B video, and shows nothing if neither is
// ready. In that last case it only asks for a new interstitial, for a later call to show.
void AdsScript::LevelComplete() {
    if (interstitialLoaded()) {
        Interstitial->show();
        RequestInterstitial();
    } else if (networkB().isReady()) {
        // No request here, so an interstitial that is still loading is kept and may be ready next
        // time.
        networkB().show();
    } else {
        RequestInterstitial();
    }
}

void AdsScript::LevelFail() {
    LevelComplete();
}

// The order is the reverse of LevelComplete(): network B goes first, and the interstitial is used,
// and requested anew, only when B has nothing ready.
void AdsScript::GamePlay() {
    if (networkB().isReady())
        networkB().show();
    else
        ShowInterstitial();
}

void AdsScript::GamePlay1() {
    if (interstitialLoaded())
        ShowInterstitial();
    else
        networkB().show();
    RequestInterstitial();
}

// Only network B is tried. If it is not ready, the pause passes without an ad and nothing is
// requested.
void AdsScript::LevelPause() {
    if (networkB().isReady()) networkB().show();
}

// --- rewarded videos ----------------------------------------------------------------------

void AdsScript::RequestRewardedVideo() {
    rewardedAd = networkA().createRewarded(RewardedId);
    // As with the interstitial, the handlers go on before load(). The reward event is what pays;
    // opening and closing do not.
    rewardedAd->onAdLoaded = onMainThread(&AdsScript::HandleRewardedAdLoaded);
    rewardedAd->onAdOpening = onMainThread(&AdsScript::HandleRewardedAdOpening);
    rewardedAd->onUserEarnedReward = onMainThread(&AdsScript::HandleUserEarnedReward);
    rewardedAd->onAdClosed = onMainThread(&AdsScript::HandleRewardedAdClosed);
    rewardedAd->load(AdRequest::plain());
}

bool AdsScript::rewardedLoaded() const {
    return rewardedAd && rewardedAd->isLoaded();
}

// Offers network B's rewarded placement first and network A's video second. With neither ready the
// call only starts a load, so the player sees nothing and has to ask again.
void AdsScript::ShowRewarded() {
    if (networkB().isReady(RewardedPlacement)) {
        World* w = &world();
        Ref<AdsScript> self(this);
        // Network B reports through this one callback instead of through events on an ad. It takes
        // the same route as onMainThread(): the result is queued, and it is dropped if the
        // component no longer exists.
        networkB().show(RewardedPlacement, [w, self](ShowResult result) {
            w->mainThread().post([self, result] {
                if (AdsScript* s = self.get()) s->RewardedVideoEvent(result);
            });
        });
    } else if (rewardedLoaded()) {
        rewardedAd->show();
    } else {
        RequestRewardedVideo();
    }
}

// Uses network A alone, without looking at network B. An ad that is not loaded yet is replaced by
// a new request, so calling this repeatedly during a load starts over each time.
void AdsScript::ShowRewardedVideo() {
    if (rewardedLoaded())
        rewardedAd->show();
    else
        RequestRewardedVideo();
}

// Makes the same choice as ShowRewardedVideo() and adds a log entry, written only when an ad was
// actually shown.
void AdsScript::UserOptToWatchAd() {
    if (!rewardedLoaded()) {
        RequestRewardedVideo();
    } else {
        rewardedAd->show();
        log("User opted to watch a rewarded video");
    }
}

void AdsScript::HandleRewardedAdLoaded(std::shared_ptr<RewardedAd>, AdEventArgs) {
    log("HandleRewardedAdLoaded event received");
}
void AdsScript::HandleRewardedAdOpening(std::shared_ptr<RewardedAd>, AdEventArgs) {
    log("HandleRewardedAdOpening event received");
}
void AdsScript::HandleRewardedAdClosed(std::shared_ptr<RewardedAd>, AdEventArgs) {
    log("HandleRewardedAdClosed event received");
    // A video closed before its reward was earned gets its successor here, so the next offer has
    // an ad on the way.
    RequestRewardedVideo();
}

// The amount and type sent by the network are only logged. What the player gets depends on the
// stored code: with code 0 an event for 10 of something still pays 100 coins.
void AdsScript::HandleUserEarnedReward(std::shared_ptr<RewardedAd>, Reward reward) {
    std::ostringstream amount;
    // A stream prints a floating-point 10 as "10", where std::to_string would give "10.000000".
    amount << reward.amount;
    log("HandleRewardedAdRewarded event received for " + amount.str() + " " + reward.type);
    payReward(false);
    log("User rewarded with:");
    RequestRewardedVideo();
}

void AdsScript::RewardedVideoEvent(ShowResult result) {
    // Any other outcome of the video pays nothing and is not logged.
    if (result != ShowResult::Finished) return;
    payReward(true);
}

// Pays one reward according to the code stored under RewardedIndex, which therefore has to be set
// before the video is offered. The flag tells which network showed the video and matters for code
// 1 only.
void AdsScript::payReward(bool throughNetworkB) {
    // The code outlives the run; a reward arriving where its target is missing pays nothing.
    const int code = prefs().getInt(keys::RewardedIndex);
    // May be null, so each case that uses it checks first. Code 0 works on the preferences alone
    // and pays without a receiver.
    RewardReceiver* to = rewards.get();
    switch (code) {
        case 0: {
            // The value returned by add() is what gets logged as the total, not the 100 just
            // added.
            const int total = coins::add(prefs(), 100);
            log(std::to_string(total));
            break;
        }
        case 1:
            // A receiver that returns false has refused the reward, and the button then stays as
            // it was.
            if (!to || !to->doubleCoins()) break;
            if (throughNetworkB) to->disableRewardButton();
            break;
        case 2:
            if (!to || !to->extraLife()) break;
            log("Life Given After Level Failed");
            break;
        case 3:
            if (to && to->refillFuel()) log("fuel is refilled");
            break;
        case 4:
        case 5:
        case 6:
            // Codes 4, 5 and 6 multiply the reward by 2, 3 and 4. Here the button is disabled
            // after a success on either network.
            if (!to || !to->multiplyReward(code - 2)) break;
            to->disableRewardButton();
            break;
        // An unknown code, such as 7 or a negative one, pays nothing and leaves no log entry.
        default:
            break;
    }
}

}  // namespace cb
