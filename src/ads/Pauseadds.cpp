/*
 * Differs from the failed-level panel in calling GamePlay instead of GamePlay1; closing it does
 * not show the top-right banner again.
 */
#include "ads/Pauseadds.h"

#include "ads/AdsScript.h"

namespace cb {

CB_REFLECT(Pauseadds) {}

void Pauseadds::onEnable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->GamePlay();
    ads->HideTopRightBanner();
    ads->ShowBottomLeftLargeBanner();
}

void Pauseadds::onDisable() {
    AdsScript* ads = AdsScript::Instance.get();
    if (!ads) return;
    ads->HideBottomLeftLargeBanner();
}

}  // namespace cb
