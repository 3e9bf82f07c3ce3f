/*
 * Ties the two small bottom corner banners to the panel's active state; with no ad service, both
 * handlers return without doing anything.
 */
#include "ads/ExitSetingAds.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(ExitSetingAds) {}

void ExitSetingAds::onEnable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->ShowBottomLeftBanner();
    ads->ShowBottomRighttBanner();
}

void ExitSetingAds::onDisable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->HideBottomLeftBanner();
    ads->HideBottomRightBanner();
}

}  // namespace cb
