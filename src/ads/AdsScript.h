#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace cb {

/// The game's one ad service over the two ad networks: banner slots loaded hidden at start,
/// interstitial-type ads with fixed fallbacks between the networks, rewarded videos paid by
/// the stored reward code. Every caller goes through `Instance`; with no service (headless
/// tests without ads) `Instance` is empty and callers do nothing.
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
    void LoadAllAds();
};

}  // namespace cb
