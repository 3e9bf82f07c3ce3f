#include "ads/AdsScript.h"

// The ad service itself arrives with the ad networks; until then every operation is
// present and does nothing, so callers behave as with no fill.
namespace cb {

Ref<AdsScript> AdsScript::Instance;
void AdsScript::resetStatics() { Instance.reset(); }

CB_REFLECT(AdsScript) {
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
    cls.method("LoadAllAds", &AdsScript::LoadAllAds);
    cls.resetStatics(&AdsScript::resetStatics);
}

void AdsScript::ShowSmartBanner() {}
void AdsScript::HideSmartBanner() {}
void AdsScript::ShowTopLeftBanner() {}
void AdsScript::HideTopLeftBanner() {}
void AdsScript::ShowTopRighttBanner() {}
void AdsScript::HideTopRightBanner() {}
void AdsScript::ShowTopCentertBanner() {}
void AdsScript::HideTopCenterBanner() {}
void AdsScript::ShowBottomLeftBanner() {}
void AdsScript::HideBottomLeftBanner() {}
void AdsScript::ShowBottomRighttBanner() {}
void AdsScript::HideBottomRightBanner() {}
void AdsScript::ShowBottomCentertBanner() {}
void AdsScript::HideBottomCenterBanner() {}
void AdsScript::ShowTopLeftLargeBanner() {}
void AdsScript::HideTopLeftLargeBanner() {}
void AdsScript::ShowTopRightLargeBanner() {}
void AdsScript::HideTopRightLargeBanner() {}
void AdsScript::ShowBottomLeftLargeBanner() {}
void AdsScript::HideBottomLeftLargeBanner() {}
void AdsScript::ShowBottomRightLargeBanner() {}
void AdsScript::HideBottomRightLargeBanner() {}
void AdsScript::ShowInterstitial() {}
void AdsScript::GamePlay() {}
void AdsScript::GamePlay1() {}
void AdsScript::ShowRewarded() {}
void AdsScript::LevelComplete() {}
void AdsScript::LevelFail() {}
void AdsScript::LevelPause() {}
void AdsScript::ShowRewardedVideo() {}
void AdsScript::UserOptToWatchAd() {}
void AdsScript::DestroyInterstitial() {}
void AdsScript::RemoveAllAds() {}
void AdsScript::LoadAllAds() {}

}  // namespace cb
