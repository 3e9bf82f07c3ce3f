#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "ads/RewardReceiver.h"
#include "platform/adnet/AdEventArgs.h"
#include "platform/adnet/BannerAd.h"
#include "platform/adnet/InterstitialAd.h"
#include "platform/adnet/Reward.h"
#include "platform/adnet/RewardedAd.h"
#include "platform/adnet/ShowResult.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace cb {

class NetworkA;
class NetworkB;

/// The game's one ad service over the two ad networks: banner slots loaded hidden at start,
/// interstitial-type ads with fixed fallbacks between the networks, rewarded videos paid by
/// the stored reward code. Every caller goes through `Instance`; with no service (headless
/// tests without ads) `Instance` is empty and callers do nothing.
///
/// The networks call back on their own thread; every callback is posted to the main thread
/// before it reaches a handler here.
class AdsScript : public Component {
    CB_CLASS(AdsScript, Component)
public:
    static Ref<AdsScript> Instance;
    static void resetStatics();

    bool isTest = true;
    bool Req_SmartBanner = false, Req_TopLeftBanner = false, Req_TopRightBanner = false,
         Req_TopRightLargeBanner = false, Req_TopCenterBanner = false, Req_BottomLeftBanner = false,
         Req_BottomLeftLargeBanner = false, Req_BottomRightBanner = false,
         Req_BottomRightLargeBanner = false, Req_BottomCenterBanner = false,
         Req_TopLeftLargeBanner = false;
    bool Req_RewardedVideo = false;
    std::string AppId, BannerId, InterstitialID, RewardedId, VideoNetworkId;
    std::string MainAppId, MainBannerId, MainInterstitialID, MainVideoNetworkId, MainRewardedId;

    std::shared_ptr<BannerAd> SmartBanner, TopLeftBanner, TopRightBanner, TopRightLargeBanner,
        TopCenterBanner, BottomLeftBanner, BottomLeftLargeBanner, BottomRightBanner,
        BottomRightLargeBanner, BottomCenterBanner, TopLeftLargeBanner;
    std::shared_ptr<InterstitialAd> Interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    /// Where the rewards beyond coins go; without one they pay nothing.
    std::shared_ptr<RewardReceiver> rewards;

    /// The start steps: take over `Instance`, survive loads, pick the identifiers, start
    /// both networks and load the ads.
    void awake() override;

    void LoadAllAds();

    void RequestSmartBanner();
    void RequestTopLeftBanner();
    void RequestTopRightBanner();
    void RequestTopCenterBanner();
    void RequestBottomLeftBanner();
    void RequestBottomRightBanner();
    void RequestBottomCenterBanner();
    void RequestTopLeftLargeBanner();
    void RequestTopRightLargeBanner();
    void RequestBottomLeftLargeBanner();
    void RequestBottomRightLargeBanner();

    void ShowSmartBanner();
    void HideSmartBanner();
    void ShowTopLeftBanner();
    void HideTopLeftBanner();
    void ShowTopRighttBanner();
    void HideTopRightBanner();
    void ShowTopCentertBanner();
    void HideTopCenterBanner();
    void ShowBottomLeftBanner();
    void HideBottomLeftBanner();
    void ShowBottomRighttBanner();
    void HideBottomRightBanner();
    void ShowBottomCentertBanner();
    void HideBottomCenterBanner();
    void ShowTopLeftLargeBanner();
    void HideTopLeftLargeBanner();
    void ShowTopRightLargeBanner();
    void HideTopRightLargeBanner();
    void ShowBottomLeftLargeBanner();
    void HideBottomLeftLargeBanner();
    void ShowBottomRightLargeBanner();
    void HideBottomRightLargeBanner();

    void RequestInterstitial();
    void RequestRewardedVideo();

    void ShowInterstitial();
    void GamePlay();
    void GamePlay1();
    void ShowRewarded();
    void LevelComplete();
    void LevelFail();
    void LevelPause();
    void ShowRewardedVideo();
    void UserOptToWatchAd();
    void DestroyInterstitial();
    void RemoveAllAds();

    // Network A's interstitial events.
    void HandleOnAdLoaded(std::shared_ptr<InterstitialAd> sender, AdEventArgs args);
    void HandleOnAdFailedToLoad(std::shared_ptr<InterstitialAd> sender, AdEventArgs args);
    void HandleOnAdOpened(std::shared_ptr<InterstitialAd> sender, AdEventArgs args);
    void HandleOnAdClosed(std::shared_ptr<InterstitialAd> sender, AdEventArgs args);
    void HandleOnAdLeavingApplication(std::shared_ptr<InterstitialAd> sender, AdEventArgs args);

    // Network A's rewarded-video events.
    void HandleRewardedAdLoaded(std::shared_ptr<RewardedAd> sender, AdEventArgs args);
    void HandleRewardedAdOpening(std::shared_ptr<RewardedAd> sender, AdEventArgs args);
    void HandleRewardedAdClosed(std::shared_ptr<RewardedAd> sender, AdEventArgs args);
    void HandleUserEarnedReward(std::shared_ptr<RewardedAd> sender, Reward reward);

    /// Network B's result of a rewarded show.
    void RewardedVideoEvent(ShowResult result);

    /// A banner slot by its field name ("TopLeftBanner"); null for an unknown name or a slot
    /// that was never requested.
    std::shared_ptr<BannerAd> bannerSlot(std::string_view name) const;

private:
    NetworkA& networkA();
    NetworkB& networkB();

    /// The banner slots in the order they load. One row each drives the request, show, hide
    /// and removal of its slot; the named handlers above forward to it.
    enum class Banner : std::size_t {
        Smart,
        TopLeft,
        TopRight,
        TopCenter,
        BottomLeft,
        BottomRight,
        BottomCenter,
        TopLeftLarge,
        TopRightLarge,
        BottomLeftLarge,
        BottomRightLarge,
        Count
    };
    struct BannerSlot {
        const char* name;  // the field's own
        std::shared_ptr<BannerAd> AdsScript::*ad;
        bool AdsScript::*wanted;  // loaded at start
        bool large;
        AdPosition position;
    };
    static const std::array<BannerSlot, static_cast<std::size_t>(Banner::Count)> kBannerSlots;
    static const BannerSlot& slot(Banner b) { return kBannerSlots[static_cast<std::size_t>(b)]; }
    void requestBanner(const BannerSlot& b);
    void showBanner(const BannerSlot& b);
    void hideBanner(const BannerSlot& b);
    /// Hides, destroys and drops every banner of this copy.
    void releaseBanners();
    bool interstitialLoaded() const;
    bool rewardedLoaded() const;
    /// Pays the stored reward code; network B's double coins also disables the button.
    void payReward(bool throughNetworkB);
    /// Wraps a handler so that the network's call is posted to the main thread.
    template <class Ad, class Args>
    auto onMainThread(void (AdsScript::*handler)(std::shared_ptr<Ad>, Args));
};

}  // namespace cb
