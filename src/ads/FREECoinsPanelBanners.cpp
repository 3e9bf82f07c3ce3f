/*
 * Drives the same two bottom corner slots as the exit, settings and mode selection screens, and
 * does nothing when no ad service is running.
 */
#include "ads/FREECoinsPanelBanners.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(FREECoinsPanelBanners) {}

void FREECoinsPanelBanners::onEnable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->ShowBottomLeftBanner();
    ads->ShowBottomRighttBanner();
}

void FREECoinsPanelBanners::onDisable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->HideBottomLeftBanner();
    ads->HideBottomRightBanner();
}

}  // namespace cb
