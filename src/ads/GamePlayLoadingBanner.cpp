/*
 * Asks for the interstitial, then hides three banners before showing the two large ones; on
 * disable the large pair goes, and the three hidden earlier are left for other screens to show
 * again.
 */
#include "ads/GamePlayLoadingBanner.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(GamePlayLoadingBanner) {}

void GamePlayLoadingBanner::onEnable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->ShowInterstitial();
    ads->HideTopLeftBanner();
    ads->HideTopRightBanner();
    ads->HideBottomLeftLargeBanner();
    ads->ShowTopLeftLargeBanner();
    ads->ShowTopRightLargeBanner();
}

void GamePlayLoadingBanner::onDisable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->HideTopLeftLargeBanner();
    ads->HideTopRightLargeBanner();
}

}  // namespace cb
