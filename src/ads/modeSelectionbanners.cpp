/*
 * Shows both bottom corner banners while the screen is active and hides the same two afterwards;
 * without an ad service neither handler does anything.
 */
#include "ads/modeSelectionbanners.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(modeSelectionbanners) {}

void modeSelectionbanners::onEnable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->ShowBottomLeftBanner();
    ads->ShowBottomRighttBanner();
}

void modeSelectionbanners::onDisable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->HideBottomLeftBanner();
    ads->HideBottomRightBanner();
}

}  // namespace cb
