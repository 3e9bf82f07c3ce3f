/*
 * Asks for the interstitial, then clears three small banners to make way for the large pair; on
 * disable the pair is hidden and the small ones are not restored here.
 */
#include "ads/loadingpanelBanners.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(loadingpanelBanners) {}

void loadingpanelBanners::onEnable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->ShowInterstitial();
    ads->HideSmartBanner();
    ads->HideBottomRightBanner();
    ads->HideBottomLeftBanner();
    ads->ShowTopLeftLargeBanner();
    ads->ShowTopRightLargeBanner();
}

void loadingpanelBanners::onDisable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->HideTopLeftLargeBanner();
    ads->HideTopRightLargeBanner();
}

}  // namespace cb
