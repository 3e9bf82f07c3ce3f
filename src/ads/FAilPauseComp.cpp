/*
 * Requests the full-screen ad before swapping the banners; closing the panel hides the large
 * banner but does not bring the top-right one back.
 */
#include "ads/FAilPauseComp.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(FAilPauseComp) {}

void FAilPauseComp::onEnable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->GamePlay1();
    ads->HideTopRightBanner();
    ads->ShowBottomLeftLargeBanner();
}

void FAilPauseComp::onDisable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->HideBottomLeftLargeBanner();
}

}  // namespace cb
